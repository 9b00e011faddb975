#pragma once
// A virtual clock for watch tests: waits take no real time and are recorded, until the
// virtual time would pass a limit; from there a wait lasts until the stop, so the loop stands
// still while the test looks. Before each wait it lets the test's settled() condition come
// true (replies in flight applied), so virtual seconds never outrun the real reply path.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "core/clock.h"

namespace hw::test {

class CBoundedClock : public IClock {
 public:
  CBoundedClock(Duration limit, std::function<bool()> settled)
      : limit_(limit), settled_(std::move(settled)) {}
  TimePoint Now() const override { return virtual_.Now(); }
  bool WaitUntil(const CRunFlag& run, TimePoint deadline) override {
    if (deadline.time_since_epoch() > limit_)
      return SystemClock().WaitUntil(run, std::chrono::steady_clock::now() + std::chrono::hours(1));
    {
      std::unique_lock lock(mutex_);
      while (run.load() && !settled_()) changed_.wait_for(lock, std::chrono::milliseconds(10));
      waits_.push_back(deadline - virtual_.Now());
    }
    return virtual_.WaitUntil(run, deadline);
  }
  // Any thread: what settled() looks at has changed.
  void Changed() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
  }
  std::vector<Duration> Waits() const {
    std::lock_guard lock(mutex_);
    return waits_;
  }

 private:
  CSteppedClock virtual_;
  Duration limit_;
  std::function<bool()> settled_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Duration> waits_;
};

}  // namespace hw::test
