#include "guard/guardrules.h"

#include <gtest/gtest.h>

#include "guard/defaultgateway.h"
#include "guard/guardlistener.h"

namespace hw {
namespace {

constexpr const char* kNodeMac = "02:00:00:00:00:01";
constexpr const char* kOtherMac = "02:00:00:00:00:02";
constexpr int64_t kMinute = 60 * 1000;

std::vector<GuardAlarmKind> Kinds(const std::vector<GuardAlarm>& alarms) {
  std::vector<GuardAlarmKind> kinds;
  for (const GuardAlarm& a : alarms) kinds.push_back(a.kind);
  return kinds;
}

struct ClaimCase {
  const char* name;
  std::optional<KnownAddress> node;
  const char* ip;
  const char* mac;
  std::set<std::string> expected;
  std::vector<GuardAlarmKind> alarms;
  bool urgent;
};

// One frame against what the profile holds at its address: which alarms it raises.
TEST(GuardRules, ClaimsOnAnAddress) {
  using K = GuardAlarmKind;
  const GuardSelf self{.address = "10.77.0.1", .mac = "02:00:00:00:00:AA", .gateway = "10.77.0.9"};
  const KnownAddress fixed{kNodeMac, false}, dhcp{kNodeMac, true};
  const ClaimCase cases[] = {
      {"node's own MAC", fixed, "10.77.0.5", kNodeMac, {}, {}, false},
      {"other MAC on a fixed node", fixed, "10.77.0.5", kOtherMac, {}, {K::AddressTakenOver}, false},
      {"other MAC on a DHCP node", dhcp, "10.77.0.5", kOtherMac, {}, {}, false},
      {"expected MAC", fixed, "10.77.0.5", kOtherMac, {kOtherMac}, {}, false},
      {"unknown address", std::nullopt, "10.77.0.5", kOtherMac, {}, {}, false},
      {"own address, foreign MAC", std::nullopt, "10.77.0.1", kOtherMac, {}, {K::OwnAddressClaimed}, true},
      {"own address, own MAC", std::nullopt, "10.77.0.1", "02:00:00:00:00:AA", {}, {}, false},
      {"gateway, foreign MAC", fixed, "10.77.0.9", kOtherMac, {}, {K::GatewayClaimed}, true},
      {"gateway, expected MAC", fixed, "10.77.0.9", kOtherMac, {kOtherMac}, {}, false},
      {"gateway, its MAC", fixed, "10.77.0.9", kNodeMac, {}, {}, false},
  };
  for (const ClaimCase& c : cases) {
    CGuardRules rules;
    rules.SetSelf(self);
    rules.SetExpected(c.expected);
    std::vector<GuardAlarm> alarms = rules.Judge(c.ip, c.mac, c.node, 1000);
    EXPECT_EQ(Kinds(alarms), c.alarms) << c.name;
    if (alarms.empty()) continue;
    EXPECT_EQ(alarms[0].urgent, c.urgent) << c.name;
    EXPECT_EQ(alarms[0].address, c.ip) << c.name;
    EXPECT_EQ(alarms[0].mac, c.mac) << c.name;
  }
}

TEST(GuardRules, GatewayWithoutNodeKeepsTheFirstMacHeard) {
  CGuardRules rules;
  rules.SetSelf({.gateway = "10.77.0.9"});
  EXPECT_TRUE(rules.Judge("10.77.0.9", kNodeMac, std::nullopt, 0).empty());
  std::vector<GuardAlarm> alarms = rules.Judge("10.77.0.9", kOtherMac, std::nullopt, 10);
  ASSERT_EQ(Kinds(alarms), std::vector<GuardAlarmKind>{GuardAlarmKind::GatewayClaimed});
  EXPECT_EQ(alarms[0].otherMac, kNodeMac);
  EXPECT_TRUE(alarms[0].urgent);
}

// A pair's alarm is raised once a minute; the next one tells how many were held back.
TEST(GuardRules, RepeatsAreHeldBackForAMinute) {
  CGuardRules rules;
  const KnownAddress node{kNodeMac, false};
  ASSERT_EQ(rules.Judge("10.77.0.5", kOtherMac, node, 0).size(), 1u);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(rules.Judge("10.77.0.5", kOtherMac, node, i * 1000).empty());
  std::vector<GuardAlarm> again = rules.Judge("10.77.0.5", kOtherMac, node, kMinute);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].heldBack, 5);
  EXPECT_NE(AlarmText(again[0]).find("ほか5回"), std::string::npos);
}

TEST(GuardRules, AnAlternatingAddressIsOneFlipFlop) {
  CGuardRules rules;
  int flips = 0;
  for (int i = 0; i < 12; ++i)
    for (const GuardAlarm& a : rules.Judge("10.77.0.7", i % 2 ? kOtherMac : kNodeMac, std::nullopt, i * 500))
      flips += a.kind == GuardAlarmKind::FlipFlop;
  EXPECT_EQ(flips, 1);

  // A move to another MAC and back after the window is no flip-flop.
  CGuardRules slow;
  EXPECT_TRUE(slow.Judge("10.77.0.7", kNodeMac, std::nullopt, 0).empty());
  EXPECT_TRUE(slow.Judge("10.77.0.7", kOtherMac, std::nullopt, 1000).empty());
  EXPECT_TRUE(slow.Judge("10.77.0.7", kNodeMac, std::nullopt, 1000 + 6 * kMinute).empty());
}

TEST(GuardRules, OneMacClaimingManyAddresses) {
  CGuardRules rules;
  rules.SetManyAddresses(4);
  std::vector<GuardAlarm> raised;
  for (int i = 1; i <= 10; ++i)
    for (GuardAlarm& a : rules.Judge("10.77.0." + std::to_string(i), kOtherMac, std::nullopt, i))
      raised.push_back(a);
  ASSERT_EQ(Kinds(raised), std::vector<GuardAlarmKind>{GuardAlarmKind::ManyAddresses});
  EXPECT_EQ(raised[0].addresses, 5);
  EXPECT_EQ(raised[0].address, "10.77.0.5");
  // Claims older than a minute no longer count.
  CGuardRules spread;
  spread.SetManyAddresses(4);
  for (int i = 1; i <= 10; ++i)
    EXPECT_TRUE(spread.Judge("10.77.0." + std::to_string(i), kOtherMac, std::nullopt, i * 20000).empty());
}

TEST(GuardRules, AFloodOfMadeUpSendersStaysBounded) {
  CGuardRules rules({.maxTracked = 64});
  for (int i = 0; i < 10000; ++i) {
    rules.Judge("10." + std::to_string(i / 256) + ".0." + std::to_string(i % 256),
                "02:00:00:00:" + std::to_string(10 + i % 80) + ":01", std::nullopt, i);
    ASSERT_LE(rules.Tracked(), 3u * 64) << "after frame " << i;
  }
  // And it still judges.
  EXPECT_EQ(rules.Judge("10.77.0.5", kOtherMac, KnownAddress{kNodeMac, false}, 20000).size(), 1u);
}

TEST(HeardSieve, PassesWhatTheInventoryNeeds) {
  CHeardSieve sieve({.ownMac = {2, 0, 0, 0, 0, 0xaa}, .network = 0x0A4D0000, .mask = 0xFFFFFF00});
  auto heard = [](Ipv4Bytes ip, MacBytes mac) { return ArpSender{ip, mac}; };
  const MacBytes mac{2, 0, 0, 0, 0, 1}, other{2, 0, 0, 0, 0, 2};
  EXPECT_FALSE(sieve.Pass(heard({10, 77, 0, 5}, {2, 0, 0, 0, 0, 0xaa}), 0)) << "own frames";
  EXPECT_FALSE(sieve.Pass(heard({0, 0, 0, 0}, mac), 0)) << "a probe";
  EXPECT_FALSE(sieve.Pass(heard({10, 77, 0, 5}, {3, 0, 0, 0, 0, 1}), 0)) << "group MAC";
  EXPECT_FALSE(sieve.Pass(heard({10, 77, 0, 5}, {}), 0)) << "zero MAC";
  EXPECT_FALSE(sieve.Pass(heard({10, 78, 0, 5}, mac), 0)) << "outside the segment";
  EXPECT_TRUE(sieve.Pass(heard({10, 77, 0, 5}, mac), 0));
  EXPECT_FALSE(sieve.Pass(heard({10, 77, 0, 5}, mac), 999)) << "same pair within a second";
  EXPECT_TRUE(sieve.Pass(heard({10, 77, 0, 5}, other), 999)) << "another MAC at once";
  EXPECT_TRUE(sieve.Pass(heard({10, 77, 0, 5}, mac), 1000)) << "and back";
  EXPECT_TRUE(sieve.Pass(heard({10, 77, 0, 5}, mac), 2000)) << "the same pair a second later";
}

TEST(DefaultGateway, FromTheRoutingTable) {
  const char* table =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "eth9\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
      "scan0\t004D0A00\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
      "scan0\t00000000\t094D0A0A\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"  // not a gateway route
      "scan0\t00000000\t094D0A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  EXPECT_EQ(DefaultGatewayIn(table, "scan0"), "10.10.77.9");
  EXPECT_EQ(DefaultGatewayIn(table, "eth9"), "192.168.1.1");
  EXPECT_EQ(DefaultGatewayIn(table, "lo"), "");
  EXPECT_EQ(DefaultGatewayIn("", "scan0"), "");
  EXPECT_EQ(DefaultGatewayIn("header\ngarbage line\n", "scan0"), "");
}

}  // namespace
}  // namespace hw
