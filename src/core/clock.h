#pragma once
// The one clock of the workers. Pauses, pacing and time-outs go through it, so that a stop
// ends them at once and tests can run cycles of minutes without sleeping through them.
#include <chrono>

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

// The steady clock; waits end within a few milliseconds of a stop.
IClock& SystemClock();

// A clock for tests: time moves only when a wait asks for it (each wait jumps to its deadline
// at once) or when the test advances it. Safe from any thread.
class CSteppedClock : public IClock {
 public:
  TimePoint Now() const override;
  bool WaitUntil(const CRunFlag& run, TimePoint deadline) override;
  void Advance(Duration duration);

 private:
  std::atomic<Duration::rep> now_{0};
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
