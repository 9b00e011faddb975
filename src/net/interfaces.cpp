#include "net/interfaces.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <pcap/pcap.h>

#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/globaldata.h"
#include "core/result.h"
#include "net/addresstext.h"

namespace hw {
namespace {

const pcap_addr_t* FirstIpEntry(const pcap_addr_t* a) {
  for (; a; a = a->next)
    if (a->addr && a->addr->sa_family != AF_PACKET) return a;
  return nullptr;
}

// Ethernet framing with ARP: an interface marked NOARP (ifb, some tunnels) cannot be swept.
bool IsEthernetLike(const ifaddrs& ifa) {
  const auto* ll = reinterpret_cast<const sockaddr_ll*>(ifa.ifa_addr);
  return ll->sll_hatype == ARPHRD_ETHER && ll->sll_halen == 6 &&
         !(ifa.ifa_flags & (IFF_LOOPBACK | IFF_NOARP));
}

}  // namespace

CaptureDevice CaptureDeviceOf(const pcap_if& d) {
  CaptureDevice dev{d.name, d.description ? d.description : "", {}, {}};
  if (const pcap_addr_t* a = FirstIpEntry(d.addresses)) {
    dev.address = SockaddrToText(a->addr).value_or("");
    dev.netmask = dev.address.empty() ? "" : SockaddrToText(a->netmask).value_or("");
  }
  return dev;
}

int FindCaptureDevice(const std::string& adapterName, const std::vector<CaptureDevice>& devices) {
  auto byName = [&](auto match) {
    auto it = std::find_if(devices.begin(), devices.end(), match);
    return it == devices.end() ? -1 : static_cast<int>(it - devices.begin());
  };
  int exact = byName([&](const CaptureDevice& d) { return d.name == adapterName; });
  if (exact >= 0) return exact;
  return byName([&](const CaptureDevice& d) {
    return d.name.find(adapterName) != std::string::npos;
  });
}

Pairing PairInterfaces(const std::vector<Adapter>& adapters,
                       const std::vector<CaptureDevice>& devices) {
  Pairing result;
  for (size_t i = 0; i < adapters.size(); ++i) {
    const Adapter& a = adapters[i];
    int d = FindCaptureDevice(a.name, devices);
    if (d < 0) {
      result.unpaired = static_cast<int>(i);
      result.pairs.clear();
      return result;
    }
    const CaptureDevice& dev = devices[d];
    result.pairs.push_back({dev.name, dev.description.empty() ? dev.name : dev.description,
                            a.name, a.mac, a.address, dev.address, dev.netmask});
  }
  return result;
}

bool ListCaptureDevices(std::vector<CaptureDevice>& devices, std::string& error) {
  char errbuf[PCAP_ERRBUF_SIZE] = "";
  pcap_if_t* all = nullptr;
  if (pcap_findalldevs(&all, errbuf) != 0) {
    error = errbuf;
    return false;
  }
  std::unique_ptr<pcap_if_t, decltype(&pcap_freealldevs)> owner(all, pcap_freealldevs);
  devices.clear();
  for (const pcap_if_t* d = all; d; d = d->next) devices.push_back(CaptureDeviceOf(*d));
  return true;
}

std::vector<Adapter> ListAdapters() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return {};
  std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(all, freeifaddrs);
  std::vector<Adapter> adapters;
  for (const ifaddrs* ifa = all; ifa; ifa = ifa->ifa_next) {
    if (!ifa->ifa_addr || ifa->ifa_addr->sa_family != AF_PACKET || !IsEthernetLike(*ifa))
      continue;
    Adapter a{ifa->ifa_name, {}, {}};
    std::copy_n(reinterpret_cast<const sockaddr_ll*>(ifa->ifa_addr)->sll_addr, 6, a.mac.begin());
    adapters.push_back(a);
  }
  for (Adapter& a : adapters) {
    for (const ifaddrs* ifa = all; ifa && a.address.empty(); ifa = ifa->ifa_next)
      if (ifa->ifa_addr && ifa->ifa_addr->sa_family == AF_INET && a.name == ifa->ifa_name)
        a.address = SockaddrToText(ifa->ifa_addr).value_or("");
  }
  return adapters;
}

std::vector<std::array<uint8_t, 16>> Ipv6AddressesOf(const std::string& device) {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return {};
  std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(all, freeifaddrs);
  std::vector<std::array<uint8_t, 16>> addresses;
  for (const ifaddrs* ifa = all; ifa; ifa = ifa->ifa_next) {
    if (!ifa->ifa_addr || ifa->ifa_addr->sa_family != AF_INET6 || device != ifa->ifa_name) continue;
    std::array<uint8_t, 16> a;
    std::memcpy(a.data(), &reinterpret_cast<const sockaddr_in6*>(ifa->ifa_addr)->sin6_addr, a.size());
    addresses.push_back(a);
  }
  std::stable_partition(addresses.begin(), addresses.end(),
                        [](const auto& a) { return a[0] == 0xFE && (a[1] & 0xC0) == 0x80; });
  return addresses;
}

int32_t InstallInterfaces(CGlobalDataStorage& gds, const std::vector<Adapter>& adapters,
                          const std::vector<CaptureDevice>& devices) {
  Pairing pairing = PairInterfaces(adapters, devices);
  gds.pairs = std::move(pairing.pairs);
  gds.SelectPair(0);
  // Linux adapters have no description of their own; the name is what identifies them.
  if (pairing.unpaired >= 0) return RecordResult(rc::NoCaptureDevice, adapters[pairing.unpaired].name);
  return rc::Ok;
}

int32_t DiscoverInterfaces(CGlobalDataStorage& gds) {
  std::vector<CaptureDevice> devices;
  std::string error;
  if (!ListCaptureDevices(devices, error)) return RecordResult(rc::FindAllDevsFailed, error);
  return InstallInterfaces(gds, ListAdapters(), devices);
}

}  // namespace hw
