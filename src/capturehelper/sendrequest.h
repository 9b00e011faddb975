#pragma once
// The frames the helper sends for its parent: a broadcast ARP request asking "who has X" from
// the interface's own MAC and one of its own IPv4 addresses, exactly 42 bytes; and, from the
// interface's own MAC and one of its own IPv6 addresses, the echo request and the
// invalid-option probe to all nodes and a neighbour solicitation, byte for byte as built by
// net/ipv6frames.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "capturehelper/ownaddresses.h"

namespace hw::helper {

enum class SendCheck {
  Allowed,
  NotASendRequest,
  WrongLength,
  NotAnArpRequest,
  NotANeighbourProbe,
  ForeignMac,
  ForeignAddress,
};

inline constexpr size_t kArpRequestLength = 42;

// Checks one control message (kind byte and frame); on Allowed the frame is the rest of it.
SendCheck CheckSendRequest(const uint8_t* message, size_t length, const OwnAddresses& own);

// Why a request was refused, for the parent's log.
std::string RefusalText(SendCheck check);

}  // namespace hw::helper
