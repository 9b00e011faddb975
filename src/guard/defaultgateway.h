#pragma once
// The interface's default gateway, as the kernel's IPv4 routing table names it.
#include <string>
#include <string_view>

namespace hw {

// The gateway of the first default route through the interface in a /proc/net/route text
// (dotted text), or an empty text when there is none.
std::string DefaultGatewayIn(std::string_view routeTable, std::string_view interfaceName);

// The same read from this process's network namespace.
std::string DefaultGateway(std::string_view interfaceName);

}  // namespace hw
