// The capture helper sends four kinds of frame for its parent: a broadcast ARP request and the
// three IPv6 neighbour probes, from the interface's own MAC and addresses. Everything else is
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "capturehelper/helperprotocol.h"
#include "capturehelper/sendrequest.h"
#include "net/ipv6frames.h"

namespace hw::helper {
namespace {

const std::array<uint8_t, 16> kLinkLocal{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x77, 0, 0xFF, 0xFE, 0, 0, 1};
const std::array<uint8_t, 16> kUniqueLocal{0xFD, 0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
const OwnAddresses kOwn{{0x02, 0x77, 0x00, 0x00, 0x00, 0x01}, true, {{10, 77, 0, 1}, {10, 78, 0, 1}},
                        {kLinkLocal, kUniqueLocal}};

// A send request for "who has 10.77.0.9" from 10.77.0.1, as the engine builds it.
std::vector<uint8_t> Request() {
  return {'S',
          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x77, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06,
          0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01,
          0x02, 0x77, 0x00, 0x00, 0x00, 0x01, 10, 77, 0, 1,
          0, 0, 0, 0, 0, 0, 10, 77, 0, 9};
}

struct Case {
  const char* what;
  size_t offset;  // byte of the request (kind byte is 0) to change
  uint8_t value;
  SendCheck expected;
};

TEST(SendRequest, OnlyBroadcastArpRequestsFromTheInterfacesOwnAddressesPass) {
  const Case cases[] = {
      {"the request as built", 0, 'S', SendCheck::Allowed},
      {"another target address", 42, 200, SendCheck::Allowed},
      {"the interface's second address", 30, 78, SendCheck::Allowed},
      {"another kind of message", 0, 'P', SendCheck::NotASendRequest},
      {"a unicast destination", 1, 0x02, SendCheck::NotAnArpRequest},
      {"an IPv4 frame", 14, 0x00, SendCheck::NotAnArpRequest},
      {"an ARP reply", 22, 0x02, SendCheck::NotAnArpRequest},
      {"another hardware type", 16, 0x06, SendCheck::NotAnArpRequest},
      {"another protocol length", 20, 16, SendCheck::NotAnArpRequest},
      {"a target MAC filled in", 33, 0x02, SendCheck::NotAnArpRequest},
      {"a forged Ethernet source", 12, 0x02, SendCheck::ForeignMac},
      {"a forged ARP sender MAC", 28, 0x02, SendCheck::ForeignMac},
      {"a forged sender address (gateway poisoning)", 32, 254, SendCheck::ForeignAddress},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> r = Request();
    r[c.offset] = c.value;
    EXPECT_EQ(CheckSendRequest(r.data(), r.size(), kOwn), c.expected) << c.what;
  }
}

TEST(SendRequest, LengthsAndInterfacesWithoutAddressesAreRefused) {
  std::vector<uint8_t> r = Request();
  EXPECT_EQ(CheckSendRequest(r.data(), 0, kOwn), SendCheck::NotASendRequest);
  EXPECT_EQ(CheckSendRequest(r.data(), r.size() - 1, kOwn), SendCheck::WrongLength);
  r.push_back(0);  // padded to 43 bytes: not the frame the engine builds
  EXPECT_EQ(CheckSendRequest(r.data(), r.size(), kOwn), SendCheck::WrongLength);
  r.pop_back();
  EXPECT_EQ(CheckSendRequest(r.data(), r.size(), OwnAddresses{kOwn.mac, true, {}}),
            SendCheck::ForeignAddress);
  EXPECT_EQ(CheckSendRequest(r.data(), r.size(), OwnAddresses{{}, false, kOwn.ipv4}),
            SendCheck::ForeignMac);
  EXPECT_NE(RefusalText(SendCheck::ForeignAddress).find("refused"), std::string::npos);
}

// A send request carrying the frame as the engine builds it.
std::vector<uint8_t> Carrying(const std::vector<uint8_t>& frame) {
  std::vector<uint8_t> r(frame.size() + 1, 'S');
  std::copy(frame.begin(), frame.end(), r.begin() + 1);
  return r;
}

TEST(SendRequest, OnlyTheThreeNeighbourProbesPassUnchanged) {
  const Ipv6Bytes target{0xFD, 0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
  struct Probe {
    const char* what;
    std::vector<uint8_t> request;
    size_t checksum;  // request offset of the ICMPv6 checksum
  } probes[] = {
      {"echo", Carrying(BuildAllNodesEcho(kOwn.mac, kLinkLocal)), 1 + 56},
      {"echo from the unique local address", Carrying(BuildAllNodesEcho(kOwn.mac, kUniqueLocal)), 1 + 56},
      {"unknown option", Carrying(BuildAllNodesInvalidOption(kOwn.mac, kLinkLocal)), 1 + 64},
      {"solicitation", Carrying(BuildNeighbourSolicitation(kOwn.mac, kLinkLocal, target)), 1 + 56},
  };
  // Request offsets: a byte changed there makes a frame the engine never builds.
  const struct {
    const char* what;
    size_t offset;
  } changes[] = {{"a unicast destination", 1}, {"traffic class", 15}, {"payload length", 20},
                 {"next header", 21}, {"hop limit", 22}, {"destination address", 39},
                 {"message type", 55}, {"identifier or reserved", 59}};
  for (const Probe& p : probes) {
    EXPECT_EQ(CheckSendRequest(p.request.data(), p.request.size(), kOwn), SendCheck::Allowed) << p.what;
    for (const auto& c : changes) {
      std::vector<uint8_t> r = p.request;
      r[c.offset] ^= 0x01;
      EXPECT_EQ(CheckSendRequest(r.data(), r.size(), kOwn), SendCheck::NotANeighbourProbe)
          << p.what << ": " << c.what;
    }
    std::vector<uint8_t> r = p.request;
    r[p.checksum] ^= 0x01;
    EXPECT_EQ(CheckSendRequest(r.data(), r.size(), kOwn), SendCheck::NotANeighbourProbe) << p.what << ": checksum";
  }
}

TEST(SendRequest, NeighbourProbesFromForeignMacsOrAddressesAreRefused) {
  const MacBytes foreignMac{0x02, 0x77, 0, 0, 0, 0x66};
  const std::array<uint8_t, 16> foreignAddress{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x66};
  const Ipv6Bytes target{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
  struct Case {
    const char* what;
    std::vector<uint8_t> request;
    SendCheck expected;
  } cases[] = {
      {"echo from another MAC", Carrying(BuildAllNodesEcho(foreignMac, kLinkLocal)), SendCheck::ForeignMac},
      {"echo from another address", Carrying(BuildAllNodesEcho(kOwn.mac, foreignAddress)), SendCheck::ForeignAddress},
      {"probe from another address", Carrying(BuildAllNodesInvalidOption(kOwn.mac, foreignAddress)),
       SendCheck::ForeignAddress},
      {"solicitation from another MAC", Carrying(BuildNeighbourSolicitation(foreignMac, kLinkLocal, target)),
       SendCheck::ForeignMac},
      {"solicitation from another address (cache poisoning)",
       Carrying(BuildNeighbourSolicitation(kOwn.mac, foreignAddress, target)), SendCheck::ForeignAddress},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckSendRequest(c.request.data(), c.request.size(), kOwn), c.expected) << c.what;
  std::vector<uint8_t> echo = Carrying(BuildAllNodesEcho(kOwn.mac, kLinkLocal));
  EXPECT_EQ(CheckSendRequest(echo.data(), echo.size(), OwnAddresses{kOwn.mac, true, kOwn.ipv4, {}}),
            SendCheck::ForeignAddress);
  echo.push_back(0);  // padded: no shape of its length
  EXPECT_EQ(CheckSendRequest(echo.data(), echo.size(), kOwn), SendCheck::WrongLength);
  EXPECT_NE(RefusalText(SendCheck::NotANeighbourProbe).find("refused"), std::string::npos);
}

TEST(HelperProtocol, StatusMessagesRoundTripAndShortOnesAreRejected) {
  std::string m = EncodeStatus(Kind::OpenFailed, -8, "Operation not permitted");
  int32_t status = 0;
  std::string text;
  ASSERT_TRUE(DecodeStatus(reinterpret_cast<const uint8_t*>(m.data()), m.size(), status, text));
  EXPECT_EQ(status, -8);
  EXPECT_EQ(text, "Operation not permitted");
  EXPECT_EQ(m[0], 'F');
  EXPECT_FALSE(DecodeStatus(reinterpret_cast<const uint8_t*>(m.data()), 4, status, text));
}

}  // namespace
}  // namespace hw::helper
