#include "core/clock.h"

#include <condition_variable>
#include <mutex>

namespace hw {
namespace {

// One wake-up for all waits: stops are rare, so waking every waiter on each is cheap, and it
// keeps CRunFlag a plain atomic that any thread may clear.
std::mutex g_wakeMutex;
std::condition_variable g_wake;

class CSystemClock : public IClock {
 public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
  bool WaitUntil(const CRunFlag& run, TimePoint deadline) override {
    std::unique_lock lock(g_wakeMutex);
    return !g_wake.wait_until(lock, deadline, [&run] { return run.load() == 0; });
  }
};

}  // namespace

void CRunFlag::store(int32_t value) {
  value_.store(value);
  if (value != 0) return;
  // Taking the mutex orders this store before any waiter's next look at the flag.
  { std::lock_guard lock(g_wakeMutex); }
  g_wake.notify_all();
}

IClock& SystemClock() {
  static CSystemClock clock;
  return clock;
}

IClock::TimePoint CSteppedClock::Now() const { return TimePoint(Duration(now_.load())); }

bool CSteppedClock::WaitUntil(const CRunFlag& run, TimePoint deadline) {
  if (run.load() == 0) return false;
  Duration::rep target = deadline.time_since_epoch().count();
  Duration::rep now = now_.load();
  while (now < target && !now_.compare_exchange_weak(now, target)) {
  }
  return run.load() != 0;
}

void CSteppedClock::Advance(Duration duration) { now_.fetch_add(duration.count()); }

}  // namespace hw
