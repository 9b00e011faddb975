#include "capturehelper/sendrequest.h"

#include <algorithm>
#include <cstring>

#include "capturehelper/helperprotocol.h"
#include "net/ipv6frames.h"

namespace hw::helper {
namespace {

// The fixed bytes of the request: broadcast destination, ARP for Ethernet and IPv4, opcode 1.
constexpr uint8_t kBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kArpHeader[10] = {0x08, 0x06, 0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01};
constexpr uint8_t kZeroMac[6] = {};

bool IsArpRequest(const uint8_t* frame) {
  return std::memcmp(frame, kBroadcast, 6) == 0 && std::memcmp(frame + 12, kArpHeader, 10) == 0 &&
         std::memcmp(frame + 32, kZeroMac, 6) == 0;
}

template <size_t N>
bool Holds(const std::vector<std::array<uint8_t, N>>& addresses, const uint8_t* address) {
  return std::any_of(addresses.begin(), addresses.end(), [address](const auto& a) {
    return std::memcmp(address, a.data(), N) == 0;
  });
}

// The frame the engine would build from the request's own source MAC and address (and target):
// anything that differs from it by a byte is not one of the three neighbour probes.
bool IsNeighbourProbe(const uint8_t* frame, size_t length) {
  MacBytes mac;
  Ipv6Bytes source, target;
  std::memcpy(mac.data(), frame + 6, mac.size());
  std::memcpy(source.data(), frame + 22, source.size());
  std::vector<uint8_t> expected;
  if (length == kEchoProbeLength) {
    expected = BuildAllNodesEcho(mac, source);
  } else if (length == kInvalidOptionProbeLength) {
    expected = BuildAllNodesInvalidOption(mac, source);
  } else {
    std::memcpy(target.data(), frame + 62, target.size());
    expected = BuildNeighbourSolicitation(mac, source, target);
  }
  return expected.size() == length && std::memcmp(expected.data(), frame, length) == 0;
}

SendCheck CheckNeighbourProbe(const uint8_t* frame, size_t length, const OwnAddresses& own) {
  if (!IsNeighbourProbe(frame, length)) return SendCheck::NotANeighbourProbe;
  if (!own.hasMac || std::memcmp(frame + 6, own.mac.data(), 6) != 0) return SendCheck::ForeignMac;
  return Holds(own.ipv6, frame + 22) ? SendCheck::Allowed : SendCheck::ForeignAddress;
}

bool IsIpv6Length(size_t length) {
  return length == kEchoProbeLength || length == kInvalidOptionProbeLength ||
         length == kSolicitationLength;
}

}  // namespace

SendCheck CheckSendRequest(const uint8_t* message, size_t length, const OwnAddresses& own) {
  if (length < 1 || message[0] != static_cast<uint8_t>(Kind::Send)) return SendCheck::NotASendRequest;
  const uint8_t* frame = message + 1;
  if (IsIpv6Length(length - 1) && frame[12] == 0x86 && frame[13] == 0xDD)
    return CheckNeighbourProbe(frame, length - 1, own);
  if (length != 1 + kArpRequestLength) return SendCheck::WrongLength;
  if (!IsArpRequest(frame)) return SendCheck::NotAnArpRequest;
  // Source MAC of the Ethernet header and sender MAC of the ARP body both.
  if (!own.hasMac || std::memcmp(frame + 6, own.mac.data(), 6) != 0 ||
      std::memcmp(frame + 22, own.mac.data(), 6) != 0)
    return SendCheck::ForeignMac;
  return Holds(own.ipv4, frame + 28) ? SendCheck::Allowed : SendCheck::ForeignAddress;
}

std::string RefusalText(SendCheck check) {
  switch (check) {
    case SendCheck::Allowed: return {};
    case SendCheck::NotASendRequest: return "refused: not a send request";
    case SendCheck::WrongLength: return "refused: an ARP request is 42 bytes";
    case SendCheck::NotANeighbourProbe:
      return "refused: only the all-nodes probes and neighbour solicitations are sent over IPv6";
    case SendCheck::NotAnArpRequest: return "refused: only broadcast ARP requests are sent";
    case SendCheck::ForeignMac: return "refused: the sender MAC is not the interface's own";
    case SendCheck::ForeignAddress: return "refused: the sender address is not the interface's own";
  }
  return "refused";
}

}  // namespace hw::helper
