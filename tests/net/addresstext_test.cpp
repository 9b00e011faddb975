#include "net/addresstext.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

namespace hw {
namespace {

TEST(AddressText, MacAndAddressForms) {
  const uint8_t mac[6] = {0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
  EXPECT_EQ(MacToText(mac), "00:1B:2C:3D:4E:5F");
  EXPECT_EQ(MacToText(nullptr), "");
  uint8_t upper[6], lower[6];
  TextToMac("00:1B:2C:3D:4E:5F", upper);
  TextToMac("0x00:1b:2c:3d:4e:5f", lower);
  EXPECT_EQ(0, memcmp(upper, mac, 6));
  EXPECT_EQ(0, memcmp(lower, mac, 6));

  const uint8_t addr[4] = {0xc0, 0xa8, 0x01, 0x05};
  EXPECT_EQ(AddrToText(addr), "192.168.1.5");
  uint8_t back[4];
  TextToAddr("192.168.1.5", back);
  EXPECT_EQ(0, memcmp(back, addr, 4));
}

TEST(AddressText, LenientParsingWithoutOverrun) {
  struct Case {
    const char* text;
    uint8_t bytes[5];  // the fifth byte must stay untouched
  } cases[] = {
      {"10.0.0.999", {10, 0, 0, 231, 0xAA}},
      {"1.2.3", {1, 2, 3, 0xAA, 0xAA}},
      {"a.b.c.d", {0, 0, 0, 0, 0xAA}},
      {"1.2.3.4.5.6", {1, 2, 3, 4, 0xAA}},
  };
  for (const Case& c : cases) {
    uint8_t out[5] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    TextToAddr(c.text, out);
    EXPECT_EQ(0, memcmp(out, c.bytes, 5)) << c.text;
  }
}

TEST(AddressText, CanonicalMacFromAnyCaseAndEitherSeparator) {
  const std::pair<const char*, const char*> valid[] = {
      {"02:77:00:77:00:01", "02:77:00:77:00:01"}, {"02:77:0a:bc:de:f1", "02:77:0A:BC:DE:F1"},
      {"02-77-0a-BC-de-F1", "02:77:0A:BC:DE:F1"}, {"2:77:0:77:0:1", "02:77:00:77:00:01"},
  };
  for (const auto& [text, canonical] : valid) EXPECT_EQ(CanonicalMac(text), canonical) << text;
  const char* invalid[] = {"", "02:77:00:77:00", "02:77:00:77:00:01:02", "02:77:00-77:00:01",
                           "02:77:00:77:00:", "002:77:00:77:00:01", "02:77:00:77:00:0g", "02 77 00 77 00 01",
                           "02:77:00:77:00:01 "};
  for (const char* text : invalid) EXPECT_EQ(CanonicalMac(text), std::nullopt) << text;
}

TEST(AddressText, SockaddrOnlyForIpv4) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(0x0A4D0001);
  EXPECT_EQ(SockaddrToText(reinterpret_cast<sockaddr*>(&in)), "10.77.0.1");
  sockaddr_in6 in6{};
  in6.sin6_family = AF_INET6;
  EXPECT_FALSE(SockaddrToText(reinterpret_cast<sockaddr*>(&in6)));
  EXPECT_FALSE(SockaddrToText(nullptr));
}

TEST(AddressText, SegmentOf) {
  struct Case {
    const char* mask;
    const char* network;
    uint32_t count;
  } cases[] = {{"255.255.255.0", "192.168.1.0", 254},
               {"255.255.255.252", "192.168.1.20", 2},
               {"255.255.0.0", "192.168.0.0", 65534},
               {"255.255.255.254", "192.168.1.22", 0},
               {"255.255.255.255", "192.168.1.23", 4294967295u}};
  for (const Case& c : cases) {
    auto s = SegmentOf("192.168.1.23", c.mask);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->network, c.network) << c.mask;
    EXPECT_EQ(s->hostCount, c.count) << c.mask;
    EXPECT_EQ(s->base, AddrTextToHost(c.network));
  }
  EXPECT_FALSE(SegmentOf("192.168.1.23", ""));
  EXPECT_FALSE(SegmentOf("", "255.255.255.0"));
}

TEST(AddressText, TimeForms) {
  EXPECT_EQ(TimeToText(0), "-");
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(TimeToText(1189929909), "2007/09/16 08:05:09");
}

}  // namespace
}  // namespace hw
