#include "capturehelper/ownaddresses.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>

#include <cstring>

namespace hw::helper {
namespace {

// "eth0" and its aliases "eth0:N", under which getifaddrs lists further IPv4 addresses.
bool NamesDevice(const char* name, const std::string& device) {
  size_t n = device.size();
  return std::strncmp(name, device.c_str(), n) == 0 && (name[n] == '\0' || name[n] == ':');
}

}  // namespace

OwnAddresses ReadOwnAddresses(const std::string& device) {
  OwnAddresses own;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return own;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || !a->ifa_name || !NamesDevice(a->ifa_name, device)) continue;
    if (a->ifa_addr->sa_family == AF_PACKET && device == a->ifa_name) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
      if (link->sll_halen == own.mac.size()) {
        std::memcpy(own.mac.data(), link->sll_addr, own.mac.size());
        own.hasMac = true;
      }
    } else if (a->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      std::array<uint8_t, 4> address;
      std::memcpy(address.data(), &in->sin_addr, address.size());
      own.ipv4.push_back(address);
    } else if (a->ifa_addr->sa_family == AF_INET6 && device == a->ifa_name) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      std::array<uint8_t, 16> address;
      std::memcpy(address.data(), &in6->sin6_addr, address.size());
      own.ipv6.push_back(address);
    }
  }
  freeifaddrs(list);
  return own;
}

}  // namespace hw::helper
