#include "core/clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/workerrun.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using TimePoint = IClock::TimePoint;
using Waits = CSteppedClock::Waits;

TimePoint At(IClock::Duration d) { return TimePoint(d); }

// A wait that a worker would make, and where a jumping clock stands after it.
struct JumpCase {
  const char* what;
  IClock::Duration before;  // the test advances the clock this far first
  IClock::Duration wait;    // then a worker waits this long
  bool cleared;             // on a cleared flag
  bool expected;
  IClock::Duration after;
};

class SteppedClockJumps : public ::testing::TestWithParam<JumpCase> {};

TEST_P(SteppedClockJumps, ToTheDeadlineOfEachWait) {
  const JumpCase& c = GetParam();
  CSteppedClock clock;
  CRunFlag run{c.cleared ? 0 : 1};
  clock.Advance(c.before);
  EXPECT_EQ(clock.WaitFor(run, c.wait), c.expected) << c.what;
  EXPECT_EQ(clock.Now(), At(c.after)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SteppedClockJumps,
    ::testing::Values(JumpCase{"an idle minute", 0s, 60s, false, true, 60s},
                      JumpCase{"after an advance", 5s, 60s, false, true, 65s},
                      JumpCase{"a wait of nothing", 5s, 0s, false, true, 5s},
                      JumpCase{"a deadline gone by", 5s, -3s, false, true, 5s},
                      JumpCase{"a cleared flag", 5s, 60s, true, false, 5s}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SteppedClock, PacerKeepsAbsoluteDeadlines) {
  CSteppedClock clock;
  CRunFlag run{1};
  CPacer pacer(clock, 15ms);
  std::vector<TimePoint> ends;
  for (int i = 0; i < 3; ++i) {
    clock.Advance(4ms);  // the work of one step
    EXPECT_TRUE(pacer.Wait(run));
    ends.push_back(clock.Now());
  }
  EXPECT_EQ(ends, (std::vector<TimePoint>{At(15ms), At(30ms), At(45ms)}));
  run.store(0);
  EXPECT_FALSE(pacer.Wait(run));
  EXPECT_EQ(clock.Now(), At(45ms));
}

TEST(SteppedClock, HeldWaitEndsAtItsDeadline) {
  auto held = std::make_shared<CSteppedClock>(Waits::Hold);
  CSteppedClock& clock = *held;
  test::CWorkerRun worker([held](CRunFlag& run) { return held->WaitFor(run, 60s) ? 1 : 0; });
  ASSERT_EQ(clock.HeldWait(5s), At(60s));
  clock.Advance(59s);
  EXPECT_FALSE(worker.EndsWithin(20ms)) << "a held wait ended before its deadline";
  EXPECT_EQ(clock.HeldWait(5s), At(60s));
  clock.Advance(1s);
  ASSERT_TRUE(worker.EndsWithin(5s)) << "a held wait did not end at its deadline";
  EXPECT_EQ(worker.Result(), 1);
  EXPECT_EQ(clock.HeldWait(0ms), std::nullopt);
}

TEST(SteppedClock, HeldWaitEndsAtItsStopWithoutTimePassing) {
  auto held = std::make_shared<CSteppedClock>(Waits::Hold);
  CSteppedClock& clock = *held;
  test::CWorkerRun worker([held](CRunFlag& run) { return held->WaitFor(run, 60s) ? 1 : 0; });
  ASSERT_EQ(clock.HeldWait(5s), At(60s));
  worker.Stop();
  ASSERT_TRUE(worker.EndsWithin(5s)) << "the stop did not end the held wait";
  EXPECT_EQ(worker.Result(), 0);
  EXPECT_EQ(clock.Now(), At(0s));
}

// Clock waits on a flag that is already clear end at once, whatever their length.
TEST(ClockWaits, ReturnFalseOnAClearedFlag) {
  auto jumping = std::make_shared<CSteppedClock>();
  auto holding = std::make_shared<CSteppedClock>(Waits::Hold);
  std::shared_ptr<IClock> system(&SystemClock(), [](IClock*) {});
  for (std::shared_ptr<IClock> clock :
       {system, std::shared_ptr<IClock>(jumping), std::shared_ptr<IClock>(holding)}) {
    test::CWorkerRun worker([clock](CRunFlag& run) {
      run.store(0);
      return clock->WaitFor(run, std::chrono::hours(1)) ? 1 : 0;
    });
    ASSERT_TRUE(worker.EndsWithin(5s)) << "a wait on a cleared flag sat out its hour";
    EXPECT_EQ(worker.Result(), 0);
  }
  EXPECT_EQ(jumping->Now(), At(0s));
  EXPECT_EQ(holding->Now(), At(0s));
}

// Its latency is measured in bench/worker_stop_bench.cpp; here only that the stop, not the
// deadline, ended the wait.
TEST(ClockWaits, SystemWaitEndsWhenAnotherThreadClearsTheFlag) {
  test::CWorkerRun worker([](CRunFlag& run) { return SystemClock().WaitFor(run, 10s) ? 1 : 0; });
  // Lets the worker block; had it not yet, its look at the flag before blocking ends it alike.
  std::this_thread::sleep_for(20ms);
  worker.Stop();
  ASSERT_TRUE(worker.EndsWithin(5s)) << "a 10 s wait went on after its flag was cleared";
  EXPECT_EQ(worker.Result(), 0);
}

TEST(ClockWaits, SetFlagIsNotAStop) {
  CRunFlag run{1};
  run.store(1);
  EXPECT_TRUE(SystemClock().WaitFor(run, 1ms));
  CSteppedClock clock;
  EXPECT_TRUE(clock.WaitFor(run, 1ms));
}

TEST(StopCallback, RunsOnceOnTheClearingThread) {
  CRunFlag run{1}, other{1};
  std::vector<std::thread::id> calls;
  {
    CStopCallback callback(run, [&] { calls.push_back(std::this_thread::get_id()); });
    other.store(0);
    run.store(1);
    EXPECT_TRUE(calls.empty()) << "another flag's stop or a set ran it";
    std::thread::id clearer;
    std::thread t([&] {
      clearer = std::this_thread::get_id();
      run.store(0);
    });
    t.join();
    run.store(0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], clearer);
  }
  run.store(1);
  run.store(0);
  EXPECT_EQ(calls.size(), 1u) << "ran after its end";
}

TEST(StopCallback, RunsAtOnceOnAClearedFlag) {
  CRunFlag run{0};
  int calls = 0;
  CStopCallback callback(run, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  run.store(0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hw
