// Every pause of the discovery workers ends at its stop, not at its deadline. Each worker runs
// on a clock that holds its waits until the test moves the time on; the test stops it in the
// middle of one, and the worker must end without the time having moved. (Their stop latency in
// real time is measured in bench/worker_stop_bench.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "core/clock.h"
#include "discovery/arpsender.h"
#include "discovery/namequery.h"
#include "fakenetwork.h"
#include "support/workerrun.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

// What a worker uses. Its body owns it, so a worker that overstays its test harms nothing.
struct World {
  CSteppedClock clock{CSteppedClock::Waits::Hold};
  test::FakeNetwork net;
  CThreadManager threads;
  size_t Sent() { return net.Sent().size() + net.NameRequests().size() + net.MdnsRequests().size(); }
  std::shared_ptr<std::promise<void>> never = std::make_shared<std::promise<void>>();
  std::shared_ptr<CReverseLookup> reverse = std::make_shared<CReverseLookup>(
      [wait = never->get_future().share()](const std::string&) -> std::optional<std::string> {
        wait.wait();
        return std::nullopt;
      });
  ~World() { never->set_value(); }
};

using Body = std::function<int32_t(World&, CRunFlag&)>;

Body ArpSweep(uint32_t count) {
  return [count](World& w, CRunFlag& run) {
    ArpSweepPlan plan;
    plan.device = "fake0";
    plan.sourceAddress = {10, 77, 0, 1};
    plan.base = 0x0A4D0000;
    plan.count = count;
    plan.clock = w.clock;
    return RunArpSender(run, plan, w.net);
  };
}

// With host names, a multicast socket and its receiver run beside the NetBIOS ones, and reverse
// lookups that never end.
Body NameQuery(int targets, bool hostNames = false) {
  return [targets, hostNames](World& w, CRunFlag& run) {
    std::vector<std::string> addresses;
    for (int i = 0; i < targets; ++i) addresses.push_back("10.77.0." + std::to_string(i + 2));
    // No node answers, and the receive time-out is far beyond the test's patience: only an
    // interrupted receive lets the receiver end in time.
    NameQueryOptions options{.openSocket = w.net.NameSockets(), .receiveTimeoutMs = 600000};
    if (hostNames) {
      options.openMdnsSocket = w.net.MdnsSockets();
      options.reverseLookup = w.reverse;
      options.reverseBudget = 600s;
    }
    options.clock = w.clock;
    return RunNameQuerySender(run, w.threads, [addresses] { return addresses; }, options);
  };
}

struct StopCase {
  const char* what;
  Body body;
  int waitsBefore;   // held waits run out to their deadlines before the stop
  bool stopInAWait;  // the stop comes while a wait is held (else: after the last one)
  bool receiving;    // the stop comes while a name receiver waits for an answer
  size_t sent;       // requests out when it has ended
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class WorkerStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(WorkerStop, EndsWithoutWaitingOutItsPause) {
  const StopCase& c = GetParam();
  auto world = std::make_shared<World>();
  CSteppedClock& clock = world->clock;
  test::CWorkerRun worker([world, body = c.body](CRunFlag& run) { return body(*world, run); });
  // The receiver starts right after the first request; nothing moves on until it waits.
  if (c.receiving) {
    ASSERT_TRUE(world->net.AwaitBlockedReceive(10s)) << c.what << ": the receiver never waited";
  }
  for (int i = 0; i < c.waitsBefore; ++i) {
    std::optional<IClock::TimePoint> due = clock.HeldWait(10s);
    ASSERT_TRUE(due) << c.what << ": wait " << i + 1 << " never came";
    clock.Advance(*due - clock.Now());
  }
  if (c.stopInAWait) {
    ASSERT_TRUE(clock.HeldWait(10s)) << c.what << ": the wait never came";
  }
  const IClock::TimePoint stoppedAt = clock.Now();
  worker.Stop();
  ASSERT_TRUE(worker.EndsWithin(10s)) << c.what << " did not end after its stop";
  EXPECT_EQ(clock.Now(), stoppedAt) << c.what << " needed time to pass before it ended";
  EXPECT_EQ(world->Sent(), c.sent) << c.what;
}

// An idle phase of a minute, as the watch loop will have between its cycles.
int32_t IdleMinute(World& w, CRunFlag& run) { return w.clock.WaitFor(run, 60s) ? 1 : 0; }

INSTANTIATE_TEST_SUITE_P(
    Pauses, WorkerStop,
    ::testing::Values(StopCase{"ARP sender in its pacing", ArpSweep(254), 2, true, false, 3},
                      StopCase{"ARP sender in its tail", ArpSweep(1), 0, true, false, 1},
                      StopCase{"name query in its pacing", NameQuery(3), 0, true, true, 1},
                      StopCase{"name query in its tail", NameQuery(1), 1, true, true, 1},
                      StopCase{"name query ending its receiver", NameQuery(1), 2, false, true, 1},
                      StopCase{"host-name query in its pacing", NameQuery(3, true), 0, true, true, 2},
                      StopCase{"host-name query in its tail", NameQuery(1, true), 1, true, true, 2},
                      StopCase{"idle minute", IdleMinute, 0, true, false, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The live socket: an interrupt ends the receiver's blocked receive. Nothing is sent; the
// socket is never bound to an address.
TEST(NameReceiverStop, InterruptEndsABlockedReceiveOnTheLiveSocket) {
  std::shared_ptr<INameSocket> socket = OpenUdpSocket();
  ASSERT_TRUE(socket->SetReceiveTimeout(600000));
  test::CWorkerRun receiver([socket](CRunFlag& run) { return RunNameQueryReceiver(run, *socket, {}); });
  EXPECT_FALSE(receiver.EndsWithin(20ms)) << "the receiver did not wait for an answer";
  socket->Interrupt();
  ASSERT_TRUE(receiver.EndsWithin(10s)) << "the interrupt did not end the receive";
  EXPECT_EQ(receiver.Result(), 0);
}

}  // namespace
}  // namespace hw
