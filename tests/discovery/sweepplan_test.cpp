#include "discovery/sweepplan.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

struct PlanCase {
  const char* what;
  std::optional<InterfacePair> pair;
  bool refused;
  uint32_t base, count;
};

InterfacePair Pair(const std::string& address, const std::string& netmask) {
  return {.deviceName = "scan0", .adapterName = "scan0",
          .mac = {2, 0x48, 0x57, 0x4c, 0, 0}, .deviceAddress = address, .deviceNetmask = netmask};
}

class SweepPlanning : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SweepPlanning, SweepsOnlyADefinedRangeOfHosts) {
  const PlanCase& c = GetParam();
  SweepSetup setup = PlanSweep(c.pair, 15);
  EXPECT_EQ(!setup.refusal.empty(), c.refused) << c.what << ": " << setup.refusal;
  if (c.refused) return;
  EXPECT_EQ(setup.plan.base, c.base) << c.what;
  EXPECT_EQ(setup.plan.count, c.count) << c.what;
  EXPECT_EQ(setup.plan.delayMs, 15);
  EXPECT_EQ(setup.plan.device, "scan0");
  EXPECT_EQ(setup.netmask, c.pair->deviceNetmask);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SweepPlanning,
    ::testing::Values(
        PlanCase{"/24", Pair("192.168.1.20", "255.255.255.0"), false, 0xC0A80100, 254},
        PlanCase{"/30", Pair("10.77.0.5", "255.255.255.252"), false, 0x0A4D0004, 2},
        PlanCase{"/16 is the largest", Pair("10.77.3.4", "255.255.0.0"), false, 0x0A4D0000, 65534},
        PlanCase{"/15 is too large", Pair("10.77.3.4", "255.254.0.0"), true, 0, 0},
        PlanCase{"mask 0.0.0.0", Pair("10.77.3.4", "0.0.0.0"), true, 0, 0},
        PlanCase{"/31 has no host", Pair("10.77.0.4", "255.255.255.254"), true, 0, 0},
        PlanCase{"/32 has no host", Pair("10.77.0.4", "255.255.255.255"), true, 0, 0},
        PlanCase{"no IPv4 address", Pair("", ""), true, 0, 0},
        PlanCase{"no interface", std::nullopt, true, 0, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SweepPlanning, SendsFromTheInterfaceItself) {
  SweepSetup setup = PlanSweep(Pair("192.168.1.20", "255.255.255.0"), 15);
  EXPECT_EQ(setup.network, "192.168.1.0");
  EXPECT_EQ(setup.plan.sourceAddress, (Ipv4Bytes{192, 168, 1, 20}));
  EXPECT_EQ(setup.plan.sourceMac, (MacBytes{2, 0x48, 0x57, 0x4c, 0, 0}));
}

}  // namespace
}  // namespace hw
