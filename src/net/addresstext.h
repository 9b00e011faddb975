#pragma once
// Text forms of IPv4 and MAC addresses, segments and times. Returned by value, so every
// helper is safe on any thread.
#include <sys/socket.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// "%02X:%02X:%02X:%02X:%02X:%02X"; empty for no input.
std::string MacToText(const uint8_t* mac);
// Components separated by ':', read as hexadecimal (optional "0x"); at most six bytes written.
void TextToMac(std::string_view text, uint8_t* mac);
// The one form MACs are kept and compared in ("02:77:00:77:00:01" and "02-77-00-77-00-01" in
// any case become "02:77:00:77:00:01" upper case); none when the text is not six bytes of one
// or two hexadecimal digits separated all by ':' or all by '-'.
std::optional<std::string> CanonicalMac(std::string_view text);

// "%d.%d.%d.%d" of the four bytes; empty for no input.
std::string AddrToText(const uint8_t* addr);
// Components separated by '.', read as decimal, low 8 bits kept; at most four bytes written.
void TextToAddr(std::string_view text, uint8_t* addr);
// The dotted form of an IPv4 socket address; none for no address or another family.
std::optional<std::string> SockaddrToText(const sockaddr* sa);

// Host-order number of a dotted text.
uint32_t AddrTextToHost(std::string_view text);
std::string HostToAddrText(uint32_t host);

struct Segment {
  std::string network;     // dotted network address
  uint32_t base = 0;       // network address, host order
  uint32_t hostCount = 0;  // addresses strictly between network and broadcast (wraps for /32)
};
// None when either text is empty.
std::optional<Segment> SegmentOf(std::string_view address, std::string_view netmask);

// "-" for 0, else the local time as "%d/%02d/%02d %02d:%02d:%02d".
std::string TimeToText(int64_t secondsSinceEpoch);

}  // namespace hw
