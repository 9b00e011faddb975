#include "core/clock.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace hw {
namespace {

// One wake-up for all waits: stops are rare, so waking every waiter on each is cheap, and it
// keeps CRunFlag a plain atomic that any thread may clear. Never destroyed, so a flag cleared
// while the process exits still finds it.
struct WakeState {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<CStopCallback*> callbacks;
};

WakeState& Wake() {
  static WakeState* state = new WakeState;
  return *state;
}

class CSystemClock : public IClock {
 public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
  bool WaitUntil(const CRunFlag& run, TimePoint deadline) override {
    std::unique_lock lock(Wake().mutex);
    return !Wake().wake.wait_until(lock, deadline, [&run] { return run.load() == 0; });
  }
};

}  // namespace

void CRunFlag::store(int32_t value) {
  value_.store(value);
  if (value != 0) return;
  WakeState& w = Wake();
  {
    // Taking the mutex orders this store before any waiter's next look at the flag.
    std::lock_guard lock(w.mutex);
    for (CStopCallback* callback : w.callbacks)
      if (&callback->run_ == this) callback->Fire();
  }
  w.wake.notify_all();
}

CStopCallback::CStopCallback(const CRunFlag& run, std::function<void()> onStop)
    : run_(run), onStop_(std::move(onStop)) {
  WakeState& w = Wake();
  std::lock_guard lock(w.mutex);
  w.callbacks.push_back(this);
  if (run_.load() == 0) Fire();
}

CStopCallback::~CStopCallback() {
  WakeState& w = Wake();
  std::lock_guard lock(w.mutex);
  std::erase(w.callbacks, this);
}

void CStopCallback::Fire() {
  if (fired_) return;
  fired_ = true;
  if (onStop_) onStop_();
}

IClock& SystemClock() {
  static CSystemClock clock;
  return clock;
}

IClock::TimePoint CSteppedClock::Now() const { return TimePoint(Duration(now_.load())); }

bool CSteppedClock::WaitUntil(const CRunFlag& run, TimePoint deadline) {
  if (waits_ == Waits::Jump) {
    if (run.load() == 0) return false;
    Duration::rep target = deadline.time_since_epoch().count();
    Duration::rep now = now_.load();
    while (now < target && !now_.compare_exchange_weak(now, target)) {
    }
    return run.load() != 0;
  }
  WakeState& w = Wake();
  std::unique_lock lock(w.mutex);
  auto over = [&] { return run.load() == 0 || Now() >= deadline; };
  if (!over()) {
    auto held = held_.insert(deadline);
    w.wake.notify_all();  // a test may be waiting for this wait to begin
    w.wake.wait(lock, over);
    held_.erase(held);
  }
  return run.load() != 0;
}

void CSteppedClock::Advance(Duration duration) {
  WakeState& w = Wake();
  {
    std::lock_guard lock(w.mutex);
    now_.fetch_add(duration.count());
  }
  w.wake.notify_all();
}

std::optional<IClock::TimePoint> CSteppedClock::HeldWait(std::chrono::milliseconds timeout) {
  WakeState& w = Wake();
  std::unique_lock lock(w.mutex);
  auto notDue = [this] { return held_.upper_bound(Now()) != held_.end(); };
  if (!w.wake.wait_for(lock, timeout, notDue)) return std::nullopt;
  return *held_.upper_bound(Now());
}

}  // namespace hw
