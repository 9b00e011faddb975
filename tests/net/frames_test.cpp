#include "net/frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/globaldata.h"
#include "core/result.h"

namespace hw {
namespace {

const MacBytes kMac{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};

TEST(ArpRequest, EveryByteAsSent) {
  ArpFrame f = BuildArpRequest(kMac, {192, 168, 1, 10}, {192, 168, 1, 77});
  const uint8_t expected[42] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // broadcast destination
      0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F,  // source MAC
      0x08, 0x06,                          // ARP
      0x00, 0x01, 0x08, 0x00, 6, 4,        // Ethernet, IPv4, lengths
      0x00, 0x01,                          // request
      0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F,  // sender MAC
      192, 168, 1, 10,                     // sender address
      0, 0, 0, 0, 0, 0,                    // target MAC
      192, 168, 1, 77,                     // target address
  };
  ASSERT_EQ(f.size(), 42u);
  for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i], expected[i]) << "offset " << i;
}

TEST(ArpRequest, OnlyTargetAddressFollowsTheTarget) {
  const Ipv4Bytes sender{10, 77, 0, 1};
  ArpFrame first = BuildArpRequest(kMac, sender, {10, 77, 0, 2});
  for (Ipv4Bytes target : {Ipv4Bytes{0, 0, 0, 0}, Ipv4Bytes{255, 255, 255, 255}, Ipv4Bytes{10, 77, 0, 254}}) {
    ArpFrame f = BuildArpRequest(kMac, sender, target);
    EXPECT_TRUE(std::equal(f.begin(), f.begin() + 38, first.begin()));
    EXPECT_TRUE(std::equal(f.begin() + 38, f.end(), target.begin()));
  }
}

// A frame of the given length: an ARP body with the given operation and EtherType.
std::vector<uint8_t> Frame(size_t length, uint16_t etherType = kEtherTypeArp, uint16_t op = 2) {
  ArpFrame base = BuildArpRequest({2, 0, 0, 0, 0, 9}, {10, 77, 0, 9}, {10, 77, 0, 1});
  std::vector<uint8_t> f(length, 0xA5);
  std::copy_n(base.begin(), std::min(length, base.size()), f.begin());
  if (length >= 14) {
    f[12] = static_cast<uint8_t>(etherType >> 8);
    f[13] = static_cast<uint8_t>(etherType);
  }
  if (length >= 22) f[21] = static_cast<uint8_t>(op);
  return f;
}

TEST(Parse, LengthsAndTypes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> frame;
    int32_t result;
  } cases[] = {
      {"13 bytes", Frame(13), -1},
      {"14 bytes IPv4", Frame(14, 0x0800), -1},
      {"14 bytes ARP", Frame(14), -1},
      {"41 bytes ARP", Frame(41), -1},
      {"42 bytes ARP", Frame(42), 0},
      {"60 bytes padded ARP", Frame(60), 0},
      {"2048 bytes ARP", Frame(2048), 0},
      {"2049 bytes ARP", Frame(2049), rc::FrameTooLong},
      {"42 bytes IPv4", Frame(42, 0x0800), -1},
  };
  for (const Case& c : cases) {
    CGlobalDataStorage gds;
    CPacket p;
    EXPECT_EQ(p.Parse(c.frame.data(), c.frame.size()), c.result) << c.name;
    // Only the oversized frame is reported.
    EXPECT_EQ(gds.GetLastResult().code, c.result == rc::FrameTooLong ? rc::FrameTooLong
                                                                       : rc::NotInitialised)
        << c.name;
    EXPECT_EQ(p.Arp().Valid(), c.result == 0) << c.name;
  }
  CPacket p;
  EXPECT_EQ(p.Parse(nullptr, 42), -1);
}

TEST(Parse, OversizedFrameLeavesTheBufferAlone) {
  CGlobalDataStorage gds;
  CPacket p;
  std::vector<uint8_t> kept = Frame(42);
  ASSERT_EQ(p.Parse(kept.data(), kept.size()), 0);
  std::vector<uint8_t> big = Frame(2049, kEtherTypeArp, 1);
  EXPECT_EQ(p.Parse(big.data(), big.size()), rc::FrameTooLong);
  EXPECT_EQ(gds.GetLastResult().detail, "");
  EXPECT_EQ(p.Length(), 42);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), p.Frame()));
  ArpSender s;
  EXPECT_TRUE(IsArpReply(p, s));  // still the earlier reply
}

TEST(Parse, LongestFrameIsCopiedWhole) {
  std::vector<uint8_t> f = Frame(2048);
  f.back() = 0x5A;
  CPacket p;
  ASSERT_EQ(p.Parse(f.data(), f.size()), 0);
  EXPECT_EQ(p.Length(), 2048);
  EXPECT_EQ(p.Frame()[2047], 0x5A);
}

TEST(Recognise, WhichArpFramesAreReplies) {
  struct Case {
    const char* name;
    int offset;  // byte changed from a plain reply, or -1 for none
    uint8_t value;
    bool taken;
  } cases[] = {
      {"plain reply", -1, 0, true},
      {"request", 21, 1, false},
      {"hardware type 6", 15, 6, false},
      {"protocol type IPv6", 16, 0x86, false},
      {"hardware length 8", 18, 8, false},
      {"protocol length 16", 19, 16, false},
      {"reply to another host (target changed)", 41, 99, true},
      {"unicast to another MAC", 0, 0x02, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = Frame(42);
    if (c.offset >= 0) f[c.offset] = c.value;
    CPacket p;
    ASSERT_EQ(p.Parse(f.data(), f.size()), 0) << c.name;
    ArpSender s;
    EXPECT_EQ(IsArpReply(p, s), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(s.address, (Ipv4Bytes{10, 77, 0, 9})) << c.name;
      EXPECT_EQ(s.mac, (MacBytes{2, 0, 0, 0, 0, 9})) << c.name;
    }
  }
}

TEST(Recognise, GratuitousRequestIgnoredGratuitousReplyTaken) {
  // Gratuitous: sender and target address are the same.
  for (uint16_t op : {1, 2}) {
    ArpFrame g = BuildArpRequest({2, 0, 0, 0, 0, 7}, {10, 77, 0, 7}, {10, 77, 0, 7});
    g[21] = static_cast<uint8_t>(op);
    CPacket p;
    ASSERT_EQ(p.Parse(g.data(), g.size()), 0);
    ArpSender s;
    EXPECT_EQ(IsArpReply(p, s), op == 2) << "operation " << op;
  }
}

TEST(Recognise, VlanTaggedReplyIsNotArp) {
  std::vector<uint8_t> plain = Frame(42);
  std::vector<uint8_t> tagged(plain.begin(), plain.begin() + 12);
  for (uint8_t b : {0x81, 0x00, 0x00, 0x05}) tagged.push_back(b);  // 802.1Q, VLAN 5
  tagged.insert(tagged.end(), plain.begin() + 12, plain.end());
  CPacket p;
  EXPECT_EQ(p.Parse(tagged.data(), tagged.size()), -1);
  ArpSender s;
  EXPECT_FALSE(IsArpReply(p, s));
}

TEST(Recognise, NonArpFrameAfterAReplyIsNotAReply) {
  CPacket p;
  std::vector<uint8_t> reply = Frame(42), ip = Frame(60, 0x0800);
  ASSERT_EQ(p.Parse(reply.data(), reply.size()), 0);
  ASSERT_EQ(p.Parse(ip.data(), ip.size()), -1);
  ArpSender s;
  EXPECT_FALSE(IsArpReply(p, s));
}

}  // namespace
}  // namespace hw
