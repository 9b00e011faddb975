#include "capturehelper/sendrequest.h"

#include <algorithm>
#include <cstring>

#include "capturehelper/helperprotocol.h"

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

}  // namespace

SendCheck CheckSendRequest(const uint8_t* message, size_t length, const OwnAddresses& own) {
  if (length < 1 || message[0] != static_cast<uint8_t>(Kind::Send)) return SendCheck::NotASendRequest;
  if (length != 1 + kArpRequestLength) return SendCheck::WrongLength;
  const uint8_t* frame = message + 1;
  if (!IsArpRequest(frame)) return SendCheck::NotAnArpRequest;
  // Source MAC of the Ethernet header and sender MAC of the ARP body both.
  if (!own.hasMac || std::memcmp(frame + 6, own.mac.data(), 6) != 0 ||
      std::memcmp(frame + 22, own.mac.data(), 6) != 0)
    return SendCheck::ForeignMac;
  bool ownAddress = std::any_of(own.ipv4.begin(), own.ipv4.end(), [frame](const auto& a) {
    return std::memcmp(frame + 28, a.data(), a.size()) == 0;
  });
  return ownAddress ? SendCheck::Allowed : SendCheck::ForeignAddress;
}

std::string RefusalText(SendCheck check) {
  switch (check) {
    case SendCheck::Allowed: return {};
    case SendCheck::NotASendRequest: return "refused: not a send request";
    case SendCheck::WrongLength: return "refused: an ARP request is 42 bytes";
    case SendCheck::NotAnArpRequest: return "refused: only broadcast ARP requests are sent";
    case SendCheck::ForeignMac: return "refused: the sender MAC is not the interface's own";
    case SendCheck::ForeignAddress: return "refused: the sender address is not the interface's own";
  }
  return "refused";
}

}  // namespace hw::helper
