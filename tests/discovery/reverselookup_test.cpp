#include "discovery/reverselookup.h"

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace hw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A resolver whose answers are a table; addresses in `held` wait until Release.
class FakeResolver {
 public:
  std::map<std::string, std::string> names;
  std::set<std::string> held;

  ReverseResolver Resolver() {
    return [this](const std::string& address) -> std::optional<std::string> {
      {
        std::unique_lock lock(mutex_);
        ++calls_;
        released_.wait(lock, [&] { return !held.count(address) || release_; });
      }
      auto it = names.find(address);
      if (it == names.end()) return std::nullopt;
      return it->second;
    };
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  int Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  int calls_ = 0;
};

std::vector<std::string> Range(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back("10.77.0." + std::to_string(i));
  return out;
}

TEST(ReverseLookup, NamesEveryAddressThatHasOneInAddressOrder) {
  FakeResolver dns;
  dns.names = {{"10.77.0.9", "nine.lab"}, {"10.77.0.3", "three.lab"}};
  CReverseLookup lookup(dns.Resolver(), 3);
  CRunFlag run(1);
  auto start = Clock::now();
  CReverseLookup::Names names = lookup.Start(Range(2, 20))->Collect(run, start + 5s);
  // Every lookup ended quickly, so the wait did not run to its deadline.
  EXPECT_LT(Clock::now() - start, 2s);
  EXPECT_EQ(names, (CReverseLookup::Names{{"10.77.0.3", "three.lab"}, {"10.77.0.9", "nine.lab"}}));
  EXPECT_EQ(dns.Calls(), 19);
}

TEST(ReverseLookup, ASlowServerCostsTheDeadlineNotItsTimeOut) {
  FakeResolver dns;
  dns.names = {{"10.77.0.2", "two.lab"}, {"10.77.0.5", "five.lab"}};
  dns.held = {"10.77.0.5"};  // this lookup hangs until released
  CReverseLookup::Names names;
  Clock::duration waited{};
  {
    CReverseLookup lookup(dns.Resolver(), 1);  // one thread: the hang also holds the rest back
    CRunFlag run(1);
    auto start = Clock::now();
    names = lookup.Start(Range(2, 8))->Collect(run, start + 200ms);
    waited = Clock::now() - start;
    dns.Release();  // the destructor joins the thread, which ends once its lookup returns
  }
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 2s);  // ten times the deadline; the hung lookup itself never returns
  EXPECT_EQ(names, (CReverseLookup::Names{{"10.77.0.2", "two.lab"}}));
  // After the deadline no further lookup started: .2 .3 .4 and the hung .5.
  EXPECT_EQ(dns.Calls(), 4);
}

TEST(ReverseLookup, AStopEndsTheWaitAtOnceAndTheNextBatchStillRuns) {
  FakeResolver dns;
  dns.names = {{"10.77.0.7", "seven.lab"}};
  dns.held = {"10.77.0.2"};
  CReverseLookup lookup(dns.Resolver(), 2);
  CRunFlag run(1);
  auto batch = lookup.Start(Range(2, 3));
  std::thread stopper([&run] {
    std::this_thread::sleep_for(50ms);
    run.store(0);
  });
  auto start = Clock::now();
  batch->Collect(run, start + 10s);
  EXPECT_LT(Clock::now() - start, 2s);
  stopper.join();

  // The hung lookup is still running; a new batch is not held up by it.
  CRunFlag again(1);
  CReverseLookup::Names names = lookup.Start({"10.77.0.7"})->Collect(again, Clock::now() + 5s);
  EXPECT_EQ(names, (CReverseLookup::Names{{"10.77.0.7", "seven.lab"}}));
  dns.Release();
}

}  // namespace
}  // namespace hw
