#pragma once
// The one clock of the workers. Pauses, pacing and time-outs go through it, so that a stop
// ends them at once and tests can run cycles of minutes without sleeping through them.
#include <atomic>
#include <chrono>
#include <optional>
#include <set>

#include "core/runflag.h"

namespace hw {

class IClock {
 public:
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~IClock() = default;
  virtual TimePoint Now() const = 0;
  // Waits until the deadline or until run is cleared; true when run is still set.
  virtual bool WaitUntil(const CRunFlag& run, TimePoint deadline) = 0;

  bool WaitFor(const CRunFlag& run, Duration duration) { return WaitUntil(run, Now() + duration); }
};

// The steady clock; waits end as soon as their flag is cleared.
IClock& SystemClock();

// A clock for tests whose time moves only when a test or a wait moves it. Safe from any
// thread.
//   Jump: each wait moves the time to its deadline at once, so cycles of minutes run through
//         without sleeping.
//   Hold: a wait blocks until the test advances the time to its deadline or its flag is
//         cleared, so a test can stop a worker in the middle of a pause and see that the stop,
//         not the time, ended it.
class CSteppedClock : public IClock {
 public:
  enum class Waits { Jump, Hold };
  explicit CSteppedClock(Waits waits = Waits::Jump) : waits_(waits) {}
  TimePoint Now() const override;
  bool WaitUntil(const CRunFlag& run, TimePoint deadline) override;
  // Moves the time on and releases the held waits that are now due.
  void Advance(Duration duration);
  // Hold: waits (in real time, at most timeout) until a wait that is not yet due is held;
  // the earliest such deadline, or none when no wait came.
  std::optional<TimePoint> HeldWait(std::chrono::milliseconds timeout);

 private:
  const Waits waits_;
  std::atomic<Duration::rep> now_{0};
  std::multiset<TimePoint> held_;  // deadlines of the held waits, under the lock of the waits
};

// Paces a loop by absolute deadlines: each wait ends one interval after the previous deadline,
// so time lost oversleeping one step is not added to the next.
class CPacer {
 public:
  CPacer(IClock& clock, std::chrono::milliseconds interval)
      : clock_(clock), interval_(interval), deadline_(clock.Now()) {}
  // False when run was cleared during the wait.
  bool Wait(const CRunFlag& run) {
    deadline_ += interval_;
    return clock_.WaitUntil(run, deadline_);
  }

 private:
  IClock& clock_;
  std::chrono::milliseconds interval_;
  IClock::TimePoint deadline_;
};

}  // namespace hw
