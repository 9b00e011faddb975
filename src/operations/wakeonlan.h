#pragma once
// Wake-on-LAN: one magic packet for a node's MAC, broadcast out of the selected interface.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hw {

inline constexpr size_t kMagicPacketSize = 102;
inline constexpr char kWakeBroadcast[] = "255.255.255.255";
using MagicPacket = std::array<uint8_t, kMagicPacketSize>;

// Six 0xFF bytes, then the MAC of the text 16 times. The text is read as colon-separated hex
// pieces; missing pieces give 0.
MagicPacket BuildMagicPacket(std::string_view macText);

// Sends the packet as a UDP broadcast to kWakeBroadcast:port. The socket is bound to the
// interface (when one is named): a limited broadcast has no route of its own otherwise. 0, or
// the failure code, recorded with its reason (so it reaches the output log).
int32_t SendMagicPacket(std::string_view macText, uint16_t port, const std::string& interfaceName);

}  // namespace hw
