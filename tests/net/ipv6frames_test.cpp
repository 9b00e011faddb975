// The IPv6 neighbour probes byte for byte, and what the reader takes from captured replies.
// The fixtures were built apart from this code (a Python script summing the checksums); the
// solicitation is also the very frame Linux sends for that target from that address and MAC.
#include "net/ipv6frames.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw {
namespace {

const MacBytes kMac{0x02, 0x48, 0x57, 0x4C, 0x00, 0x00};
const MacBytes kHostMac{0x02, 0x48, 0x57, 0x4C, 0x00, 0x05};
const MacBytes kOptionMac{0x02, 0x48, 0x57, 0x4C, 0x00, 0x77};

Ipv6Bytes Address(const char* text) {
  Ipv6Bytes a{};
  inet_pton(AF_INET6, text, a.data());
  return a;
}

std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

const Ipv6Bytes kLinkLocal = Address("fe80::48:57ff:fe4c:0");

TEST(Ipv6Probes, EveryByteAsSent) {
  struct Case {
    const char* what;
    std::vector<uint8_t> built;
    size_t length;
    const char* expected;
  } cases[] = {
      {"echo request to all nodes", BuildAllNodesEcho(kMac, kLinkLocal), kEchoProbeLength,
       "3333000000010248574c000086dd6000000000083afffe80000000000000004857fffe4c0000"
       "ff020000000000000000000000000001"
       "8000e34b48570001"},
      {"unknown destination option to all nodes", BuildAllNodesInvalidOption(kMac, kLinkLocal),
       kInvalidOptionProbeLength,
       "3333000000010248574c000086dd6000000000103cfffe80000000000000004857fffe4c0000"
       "ff020000000000000000000000000001"
       "3a00800001020000"
       "8000e34b48570001"},
      {"neighbour solicitation", BuildNeighbourSolicitation(kMac, kLinkLocal, Address("fd77::a:bc:de05")),
       kSolicitationLength,
       "3333ffbcde050248574c000086dd6000000000203afffe80000000000000004857fffe4c0000"
       "ff0200000000000000000001ffbcde05"
       "87000ff000000000fd770000000000000000000a00bcde0501010248574c0000"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> expected = Hex(c.expected);
    EXPECT_EQ(c.built.size(), c.length) << c.what;
    ASSERT_EQ(c.built.size(), expected.size()) << c.what;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(c.built[i], expected[i]) << c.what << " offset " << i;
  }
}

// A captured ICMPv6 frame: Ethernet source kHostMac, the IPv6 source, hop limit and message.
std::vector<uint8_t> Captured(const char* source, const std::vector<uint8_t>& icmp, uint8_t hopLimit = 255,
                              uint8_t nextHeader = 58) {
  std::vector<uint8_t> f = {0x02, 0x48, 0x57, 0x4C, 0x00, 0x00};
  f.insert(f.end(), kHostMac.begin(), kHostMac.end());
  f.insert(f.end(), {0x86, 0xDD, 0x60, 0, 0, 0, static_cast<uint8_t>(icmp.size() >> 8),
                     static_cast<uint8_t>(icmp.size()), nextHeader, hopLimit});
  const Ipv6Bytes s = Address(source);
  const Ipv6Bytes d = kLinkLocal;
  f.insert(f.end(), s.begin(), s.end());
  f.insert(f.end(), d.begin(), d.end());
  f.insert(f.end(), icmp.begin(), icmp.end());
  return f;
}

// A neighbour discovery message: type, target, then the options as given.
std::vector<uint8_t> Discovery(uint8_t type, const char* target, const std::vector<uint8_t>& options) {
  std::vector<uint8_t> m = {type, 0, 0, 0, 0x60, 0, 0, 0};
  const Ipv6Bytes t = Address(target);
  m.insert(m.end(), t.begin(), t.end());
  m.insert(m.end(), options.begin(), options.end());
  return m;
}

std::vector<uint8_t> LinkLayerOption(uint8_t type) {
  std::vector<uint8_t> o = {type, 1};
  o.insert(o.end(), kOptionMac.begin(), kOptionMac.end());
  return o;
}

const std::vector<uint8_t> kEchoReply = {129, 0, 0x12, 0x34, 0x48, 0x57, 0, 1};
const std::vector<uint8_t> kParameterProblem = {4, 2, 0x12, 0x34, 0, 0, 0, 42, 0x60, 0, 0, 0};

TEST(Ipv6Neighbours, TakenFromRepliesAdvertisementsAndSolicitations) {
  const std::vector<uint8_t> target = LinkLayerOption(2);
  const std::vector<uint8_t> source = LinkLayerOption(1);
  const std::vector<uint8_t> nonce = {14, 1, 1, 2, 3, 4, 5, 6};
  struct Case {
    const char* what;
    std::vector<uint8_t> frame;
    const char* address;  // null: nothing taken
    MacBytes mac;
  } cases[] = {
      {"echo reply", Captured("fe80::5", kEchoReply), "fe80::5", kHostMac},
      {"echo reply from a unique local address", Captured("fd77::5", kEchoReply), "fd77::5", kHostMac},
      {"parameter problem", Captured("fe80::5", kParameterProblem), "fe80::5", kHostMac},
      {"advertisement with the target's link-layer option",
       Captured("fe80::5", Discovery(136, "fd77::5", target)), "fd77::5", kOptionMac},
      {"advertisement without options", Captured("fe80::5", Discovery(136, "fd77::5", {})), "fd77::5", kHostMac},
      {"advertisement with a nonce before the option",
       Captured("fe80::5", Discovery(136, "fd77::5", [&] { auto o = nonce; o.insert(o.end(), target.begin(), target.end()); return o; }())),
       "fd77::5", kOptionMac},
      {"another host's solicitation", Captured("fe80::5", Discovery(135, "fe80::1", source)), "fe80::5", kOptionMac},
      {"a solicitation's source option is not a target option",
       Captured("fe80::5", Discovery(136, "fd77::5", source)), "fd77::5", kHostMac},
      {"duplicate address detection (unspecified source)", Captured("::", Discovery(135, "fd77::5", {})), nullptr, {}},
      {"echo request", Captured("fe80::5", {128, 0, 0, 0, 0, 0, 0, 1}), nullptr, {}},
      {"router advertisement", Captured("fe80::5", Discovery(134, "fe80::5", {})), nullptr, {}},
      {"multicast source", Captured("ff02::1", kEchoReply), nullptr, {}},
      {"advertisement for a multicast target", Captured("fe80::5", Discovery(136, "ff02::1", {})), nullptr, {}},
      {"advertisement through a router (hop limit 254)",
       Captured("fe80::5", Discovery(136, "fd77::5", target), 254), nullptr, {}},
      {"advertisement shorter than its target", Captured("fe80::5", {136, 0, 0, 0, 0x60, 0, 0, 0, 0xFD, 0x77}),
       nullptr, {}},
      {"option of length 0", Captured("fe80::5", Discovery(136, "fd77::5", {2, 0, 0, 0, 0, 0, 0, 0})), nullptr, {}},
      {"option running past the message", Captured("fe80::5", Discovery(136, "fd77::5", {2, 2, 1, 2, 3, 4, 5, 6})),
       nullptr, {}},
      {"behind an extension header", Captured("fe80::5", kEchoReply, 255, 60), nullptr, {}},
  };
  for (const Case& c : cases) {
    std::optional<Ipv6Neighbour> n = ParseIpv6Neighbour(c.frame.data(), c.frame.size());
    if (!c.address) {
      EXPECT_FALSE(n.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(n.has_value()) << c.what;
    EXPECT_EQ(Ipv6Text(n->address), c.address) << c.what;
    EXPECT_EQ(n->mac, c.mac) << c.what;
  }
}

TEST(Ipv6Neighbours, ShortFramesGroupMacsAndOtherTypesAreRefused) {
  const std::vector<uint8_t> advertisement = Captured("fe80::5", Discovery(136, "fd77::5", LinkLayerOption(2)));
  // Cut anywhere, the IPv6 payload length says more than there is.
  for (size_t length = 0; length < advertisement.size(); ++length) {
    const std::vector<uint8_t> cut(advertisement.begin(), advertisement.begin() + length);
    EXPECT_FALSE(ParseIpv6Neighbour(cut.data(), cut.size()).has_value()) << length;
  }
  std::vector<uint8_t> fromGroup = Captured("fe80::5", kEchoReply);
  fromGroup[6] = 0x33;
  EXPECT_FALSE(ParseIpv6Neighbour(fromGroup.data(), fromGroup.size()).has_value());
  std::vector<uint8_t> arp = Captured("fe80::5", kEchoReply);
  arp[12] = 0x08;
  arp[13] = 0x06;
  EXPECT_FALSE(ParseIpv6Neighbour(arp.data(), arp.size()).has_value());
  EXPECT_FALSE(ParseIpv6Neighbour(nullptr, 0).has_value());
  // Trailing Ethernet padding beyond the payload is allowed.
  std::vector<uint8_t> padded = Captured("fe80::5", kEchoReply);
  padded.resize(padded.size() + 6);
  EXPECT_TRUE(ParseIpv6Neighbour(padded.data(), padded.size()).has_value());
}

TEST(Ipv6Neighbours, AddressesReadInCompressedForm) {
  EXPECT_EQ(Ipv6Text(kLinkLocal), "fe80::48:57ff:fe4c:0");
  EXPECT_EQ(Ipv6Text(Address("fd77:0:0:0:0:0:0:5")), "fd77::5");
}

}  // namespace
}  // namespace hw
