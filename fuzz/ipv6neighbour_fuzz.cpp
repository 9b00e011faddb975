// Captured ICMPv6 frames are outside bytes: every one goes through the neighbour reader, which
// walks the options of advertisements and solicitations.
#include <cstddef>
#include <cstdint>

#include "net/ipv6frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (std::optional<hw::Ipv6Neighbour> n = hw::ParseIpv6Neighbour(data, size)) hw::Ipv6Text(n->address);
  return 0;
}
