#include "operations/wakeonlan.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/result.h"
#include "net/addresstext.h"

namespace hw {
namespace {

int32_t Fail(const std::string& step, int error) {
  return RecordResult(rc::Failure, "WakeOnLAN: " + step + ": " + std::system_category().message(error));
}

}  // namespace

MagicPacket BuildMagicPacket(std::string_view macText) {
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
  TextToMac(macText, mac);
  MagicPacket packet;
  std::fill_n(packet.begin(), 6, uint8_t{0xFF});
  for (size_t i = 0; i < 16; ++i) std::copy_n(mac, 6, packet.begin() + 6 + i * 6);
  return packet;
}

int32_t SendMagicPacket(std::string_view macText, uint16_t port, const std::string& interfaceName) {
  MagicPacket packet = BuildMagicPacket(macText);
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail("socket", errno);
  int32_t result = 0;
  int on = 1;
  if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    result = Fail("setsockopt(SO_BROADCAST)", errno);
  } else if (!interfaceName.empty() &&
             ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, interfaceName.c_str(),
                          static_cast<socklen_t>(std::min<size_t>(interfaceName.size(), IFNAMSIZ - 1))) != 0) {
    result = Fail("setsockopt(SO_BINDTODEVICE " + interfaceName + ")", errno);
  } else {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    ssize_t sent = ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent != static_cast<ssize_t>(packet.size()))
      result = Fail(std::string("sendto ") + kWakeBroadcast + ":" + std::to_string(port), sent < 0 ? errno : EMSGSIZE);
  }
  ::close(fd);
  return result;
}

}  // namespace hw
