#include "net/ipv6frames.h"

#include <arpa/inet.h>

#include <algorithm>

namespace hw {
namespace {

constexpr size_t kIpv6Offset = 14;
constexpr size_t kIpv6HeaderLength = 40;
constexpr size_t kIcmpOffset = kIpv6Offset + kIpv6HeaderLength;
constexpr uint8_t kNextIcmpv6 = 58;
constexpr uint8_t kNextDestinationOptions = 60;
constexpr uint8_t kHopLimit = 255;  // neighbour discovery wants it; the probes do not mind
constexpr uint8_t kTypeParameterProblem = 4;
constexpr uint8_t kTypeEchoRequest = 128;
constexpr uint8_t kTypeEchoReply = 129;
constexpr uint8_t kTypeSolicitation = 135;
constexpr uint8_t kTypeAdvertisement = 136;
constexpr uint8_t kOptionSourceLinkLayer = 1;
constexpr uint8_t kOptionTargetLinkLayer = 2;
// Identifier "HW", sequence 1: the echo carries no data.
constexpr uint8_t kEchoBody[8] = {kTypeEchoRequest, 0, 0, 0, 0x48, 0x57, 0x00, 0x01};
// Next header ICMPv6, length 0 (8 bytes): the unknown option 0x80 with no data, then PadN
// filling the other four bytes, as RFC 8200 pads a header to a multiple of eight.
constexpr uint8_t kInvalidDestinationOptions[8] = {kNextIcmpv6, 0, 0x80, 0, 1, 2, 0, 0};
constexpr Ipv6Bytes kAllNodes = {0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

// 33:33 and the group's low 32 bits (RFC 2464).
MacBytes GroupMac(const Ipv6Bytes& group) {
  return {0x33, 0x33, group[12], group[13], group[14], group[15]};
}

Ipv6Bytes SolicitedNodeGroup(const Ipv6Bytes& target) {
  return {0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, target[13], target[14], target[15]};
}

// The one's-complement sum over the pseudo-header and the ICMPv6 message (RFC 8200 8.1).
uint16_t Icmpv6Checksum(const uint8_t* ipv6, const uint8_t* icmp, size_t icmpLength) {
  uint32_t sum = 0;
  for (size_t i = 8; i < 40; i += 2) sum += Be16(ipv6 + i);  // source and destination
  sum += static_cast<uint32_t>(icmpLength >> 16) + static_cast<uint32_t>(icmpLength & 0xFFFF);
  sum += kNextIcmpv6;
  for (size_t i = 0; i + 1 < icmpLength; i += 2) sum += Be16(icmp + i);
  if (icmpLength % 2) sum += static_cast<uint32_t>(icmp[icmpLength - 1] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

// Ethernet and IPv6 headers for a payload of the given length, then the payload; the ICMPv6
// message (the payload's last icmpLength bytes) gets its checksum.
std::vector<uint8_t> Frame(const MacBytes& mac, const Ipv6Bytes& source, const Ipv6Bytes& destination,
                           uint8_t nextHeader, const std::vector<uint8_t>& payload, size_t icmpLength) {
  std::vector<uint8_t> f(kIcmpOffset + payload.size());
  const MacBytes group = GroupMac(destination);
  std::copy(group.begin(), group.end(), f.begin());
  std::copy(mac.begin(), mac.end(), f.begin() + 6);
  PutBe16(&f[12], kEtherTypeIpv6);
  uint8_t* ip = &f[kIpv6Offset];
  ip[0] = 0x60;
  PutBe16(ip + 4, static_cast<uint16_t>(payload.size()));
  ip[6] = nextHeader;
  ip[7] = kHopLimit;
  std::copy(source.begin(), source.end(), ip + 8);
  std::copy(destination.begin(), destination.end(), ip + 24);
  std::copy(payload.begin(), payload.end(), f.begin() + kIcmpOffset);
  uint8_t* icmp = f.data() + f.size() - icmpLength;
  PutBe16(icmp + 2, Icmpv6Checksum(ip, icmp, icmpLength));
  return f;
}

bool IsGroupMac(const uint8_t* mac) { return (mac[0] & 1) != 0; }

// The link-layer address option of the given type among the options [p, end); null if none.
// An option of length 0 or running past the end makes the message invalid (RFC 4861 4.6).
const uint8_t* FindLinkLayerOption(const uint8_t* p, const uint8_t* end, uint8_t type, bool& valid) {
  const uint8_t* found = nullptr;
  while (end - p >= 2) {
    const size_t length = size_t{p[1]} * 8;
    if (length == 0 || length > static_cast<size_t>(end - p)) {
      valid = false;
      return nullptr;
    }
    if (p[0] == type && length >= 8 && !found) found = p + 2;
    p += length;
  }
  return found;
}

}  // namespace

std::vector<uint8_t> BuildAllNodesEcho(const MacBytes& mac, const Ipv6Bytes& source) {
  return Frame(mac, source, kAllNodes, kNextIcmpv6, {std::begin(kEchoBody), std::end(kEchoBody)},
               sizeof kEchoBody);
}

std::vector<uint8_t> BuildAllNodesInvalidOption(const MacBytes& mac, const Ipv6Bytes& source) {
  std::vector<uint8_t> payload(std::begin(kInvalidDestinationOptions), std::end(kInvalidDestinationOptions));
  payload.insert(payload.end(), std::begin(kEchoBody), std::end(kEchoBody));
  return Frame(mac, source, kAllNodes, kNextDestinationOptions, payload, sizeof kEchoBody);
}

std::vector<uint8_t> BuildNeighbourSolicitation(const MacBytes& mac, const Ipv6Bytes& source,
                                                const Ipv6Bytes& target) {
  std::vector<uint8_t> payload(32);
  payload[0] = kTypeSolicitation;
  std::copy(target.begin(), target.end(), payload.begin() + 8);
  payload[24] = kOptionSourceLinkLayer;
  payload[25] = 1;
  std::copy(mac.begin(), mac.end(), payload.begin() + 26);
  return Frame(mac, source, SolicitedNodeGroup(target), kNextIcmpv6, payload, payload.size());
}

std::optional<Ipv6Neighbour> ParseIpv6Neighbour(const uint8_t* frame, size_t length) {
  if (!frame || length < kIcmpOffset + 8 || Be16(frame + 12) != kEtherTypeIpv6) return std::nullopt;
  const uint8_t* ip = frame + kIpv6Offset;
  // Replies and neighbour discovery carry no extension headers.
  if ((ip[0] >> 4) != 6 || ip[6] != kNextIcmpv6) return std::nullopt;
  const size_t icmpLength = Be16(ip + 4);
  if (icmpLength < 8 || icmpLength > length - kIcmpOffset) return std::nullopt;
  const uint8_t* icmp = frame + kIcmpOffset;
  const uint8_t* end = icmp + icmpLength;
  Ipv6Neighbour n;
  std::copy_n(ip + 8, 16, n.address.begin());
  const uint8_t* mac = frame + 6;
  bool valid = true;
  switch (icmp[0]) {
    case kTypeEchoReply:
    case kTypeParameterProblem:
      break;
    case kTypeAdvertisement:
    case kTypeSolicitation: {
      if (ip[7] != kHopLimit || icmp[1] != 0 || icmpLength < 24) return std::nullopt;
      const bool advertisement = icmp[0] == kTypeAdvertisement;
      if (advertisement) std::copy_n(icmp + 8, 16, n.address.begin());
      const uint8_t* option = FindLinkLayerOption(
          icmp + 24, end, advertisement ? kOptionTargetLinkLayer : kOptionSourceLinkLayer, valid);
      if (option) mac = option;
      break;
    }
    default:
      return std::nullopt;
  }
  const bool unspecified = std::all_of(n.address.begin(), n.address.end(), [](uint8_t b) { return b == 0; });
  if (!valid || unspecified || n.address[0] == 0xFF || IsGroupMac(mac)) return std::nullopt;
  std::copy_n(mac, 6, n.mac.begin());
  return n;
}

std::string Ipv6Text(const Ipv6Bytes& address) {
  char text[INET6_ADDRSTRLEN] = "";
  inet_ntop(AF_INET6, address.data(), text, sizeof text);
  return text;
}

}  // namespace hw
