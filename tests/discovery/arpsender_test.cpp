#include "discovery/arpsender.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/result.h"
#include "fakenetwork.h"

namespace hw {
namespace {

// Runs the sender body on a thread of its own and collects what it reported there.
struct SweepRun {
  explicit SweepRun(test::FakeNetwork& net, uint32_t count) : net(net) {
    plan.device = "fake0";
    plan.sourceMac = {2, 0x48, 0x57, 0x4c, 0, 0};
    plan.sourceAddress = {192, 168, 1, 20};
    plan.base = 0xC0A80100;
    plan.count = count;
    plan.delayMs = 0;
    plan.tailMs = 0;
    plan.reports = {.step = [this] { ++steps; },
                    .done = [this](bool stoppedEarly, int32_t result) {
                      done = {stoppedEarly, result};
                      ++doneCount;
                      stepsBeforeDone = steps;
                    }};
  }
  // Joined before anything is read, so the worker's counts need no lock.
  void Run() {
    std::thread worker([this] { result = RunArpSender(run, plan, net); });
    worker.join();
  }
  struct End {
    bool stoppedEarly = false;
    int32_t result = -1;
  };
  test::FakeNetwork& net;
  ArpSweepPlan plan;
  RunFlag run{1};
  int32_t result = -2;
  int steps = 0;
  int doneCount = 0;
  int stepsBeforeDone = -1;  // the end comes after every step
  End done;
};

TEST(ArpSender, SweepsEveryHostInAscendingOrder) {
  test::FakeNetwork net;
  SweepRun sweep(net, 254);
  sweep.Run();
  std::vector<ArpFrame> sent = net.Sent();
  ASSERT_EQ(sent.size(), 254u);
  for (size_t i = 0; i < sent.size(); ++i) {
    ArpFrame expected = BuildArpRequest(sweep.plan.sourceMac, sweep.plan.sourceAddress,
                                        {192, 168, 1, uint8_t(i + 1)});
    ASSERT_EQ(sent[i], expected) << "request " << i;
  }
  EXPECT_EQ(sweep.steps, 253);
  EXPECT_EQ(sweep.doneCount, 1);
  EXPECT_EQ(sweep.stepsBeforeDone, 253);
  EXPECT_FALSE(sweep.done.stoppedEarly);
  EXPECT_EQ(sweep.done.result, 0);
  EXPECT_EQ(sweep.result, 0);
}

TEST(ArpSender, ProbesForIpv6NeighboursBeforeTheRequestsAndSolicitsThemAfter) {
  test::FakeNetwork net;
  SweepRun sweep(net, 3);
  Ipv6Bytes own{0xfe, 0x80}, heard{0xfe, 0x80};  // fe80::1 and fe80::5
  own[15] = 1;
  heard[15] = 5;
  NeighbourProbePlan& ipv6 = sweep.plan.ipv6;
  ipv6 = {.mac = sweep.plan.sourceMac, .sources = {own}, .book = std::make_shared<CNeighbourBook>(),
          .listenMs = 0};
  ipv6.book->Add({heard, {2, 0, 0, 0, 0, 5}});
  sweep.Run();
  std::vector<int> types;
  for (const ArpFrame& f : net.Sent()) types.push_back(f[12] << 8 | f[13]);
  // echo and invalid option, the three requests, one solicitation
  EXPECT_EQ(types, (std::vector<int>{0x86dd, 0x86dd, 0x0806, 0x0806, 0x0806, 0x86dd}));
  EXPECT_EQ(sweep.steps, 3) << "one for the IPv6 stage after the requests'";
  EXPECT_EQ(sweep.done.result, 0);
}

struct EndCase {
  const char* what;
  uint32_t count;
  bool openFails;
  int failSendAt;
  int abortAfter;  // clear the run flag after this request; 0 never
  size_t sent;
  bool stoppedEarly;
  int32_t result;
};

class ArpSenderEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ArpSenderEnds, WithTheStoppedEarlyFlagOfWhereItStopped) {
  const EndCase& c = GetParam();
  test::FakeNetwork net;
  net.openFails = c.openFails;
  net.failSendAt = c.failSendAt;
  SweepRun sweep(net, c.count);
  net.afterSend = [&](int index) {
    if (index == c.abortAfter) sweep.run.store(0);
  };
  sweep.Run();
  EXPECT_EQ(net.Sent().size(), c.sent) << c.what;
  EXPECT_EQ(sweep.doneCount, 1) << c.what;
  EXPECT_EQ(sweep.done.stoppedEarly, c.stoppedEarly) << c.what;
  EXPECT_EQ(sweep.done.result, c.result) << c.what;
  EXPECT_EQ(sweep.result, c.result) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ArpSenderEnds,
    ::testing::Values(
        EndCase{"device does not open", 254, true, 0, 0, 0, 1, rc::SenderOpenFailed},
        EndCase{"device does not open, one host", 1, true, 0, 0, 0, 0, rc::SenderOpenFailed},
        EndCase{"third request fails", 254, false, 3, 0, 2, 1, rc::SenderSendFailed},
        EndCase{"abort after the fifth", 254, false, 0, 5, 5, 1, 0},
        EndCase{"abort after the second-to-last", 254, false, 0, 253, 253, 0, 0},
        EndCase{"abort after the last", 254, false, 0, 254, 254, 0, 0},
        EndCase{"one host", 1, false, 0, 0, 1, 0, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace hw
