#pragma once
// Ethernet frames carrying ICMPv6 for finding the IPv6 neighbours on the link: the two probes to
// the all-nodes group, the neighbour solicitation, and the reader of what comes back. No
// dependencies, so the capture helper checks requests against the very bytes built here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/frames.h"

namespace hw {

using Ipv6Bytes = std::array<uint8_t, 16>;

inline constexpr uint16_t kEtherTypeIpv6 = 0x86DD;
inline constexpr size_t kEchoProbeLength = 62;           // Ethernet, IPv6, echo request
inline constexpr size_t kInvalidOptionProbeLength = 70;  // the same behind a destination option
inline constexpr size_t kSolicitationLength = 86;        // with the source link-layer option

// An echo request to ff02::1 (33:33:00:00:00:01) from the adapter's MAC and the given address.
std::vector<uint8_t> BuildAllNodesEcho(const MacBytes& mac, const Ipv6Bytes& source);

// The same echo request behind a destination options header holding an option of type 0x80,
// which no node knows: RFC 8200 has every node discard it and answer with a Parameter Problem
// even to a multicast destination, so hosts that drop echo requests answer too.
std::vector<uint8_t> BuildAllNodesInvalidOption(const MacBytes& mac, const Ipv6Bytes& source);

// A neighbour solicitation for target to its solicited-node group, with the source
// link-layer address option.
std::vector<uint8_t> BuildNeighbourSolicitation(const MacBytes& mac, const Ipv6Bytes& source,
                                                const Ipv6Bytes& target);

// An IPv6 address and the MAC that answers for it.
struct Ipv6Neighbour {
  Ipv6Bytes address{};
  MacBytes mac{};
  bool operator==(const Ipv6Neighbour&) const = default;
};

// What one captured frame tells of a neighbour: the source of an echo reply or a Parameter
// Problem (with the frame's Ethernet source), the target of a neighbour advertisement and the
// source of another host's solicitation (with their link-layer option, else the Ethernet
// source). None for anything else, for an unspecified or multicast address, a group MAC, and
// for a frame shorter than its headers say.
std::optional<Ipv6Neighbour> ParseIpv6Neighbour(const uint8_t* frame, size_t length);

// Compressed text form ("fe80::1").
std::string Ipv6Text(const Ipv6Bytes& address);

}  // namespace hw
