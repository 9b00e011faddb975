#include "guard/defaultgateway.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "net/addresstext.h"

namespace hw {

namespace {
constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteGateway = 0x2;
}  // namespace

std::string DefaultGatewayIn(std::string_view routeTable, std::string_view interfaceName) {
  std::istringstream lines{std::string(routeTable)};
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    uint32_t destination = 0, gateway = 0;
    unsigned flags = 0;
    fields >> name >> std::hex >> destination >> gateway >> flags;
    if (!fields || name != interfaceName || destination != 0) continue;
    if ((flags & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway) || gateway == 0) continue;
    // The kernel prints the address's network-order bytes as one host-order number.
    uint8_t bytes[4];
    std::memcpy(bytes, &gateway, 4);
    return AddrToText(bytes);
  }
  return {};
}

std::string DefaultGateway(std::string_view interfaceName) {
  std::ifstream file("/proc/net/route");
  std::ostringstream text;
  text << file.rdbuf();
  return DefaultGatewayIn(text.str(), interfaceName);
}

}  // namespace hw
