// The capture helper sends one kind of frame for its parent: a broadcast ARP request from the
// interface's own MAC and addresses. Everything else is refused.
#include <gtest/gtest.h>

#include <vector>

#include "capturehelper/helperprotocol.h"
#include "capturehelper/sendrequest.h"

namespace hw::helper {
namespace {

const OwnAddresses kOwn{{0x02, 0x77, 0x00, 0x00, 0x00, 0x01}, true, {{10, 77, 0, 1}, {10, 78, 0, 1}}};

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
