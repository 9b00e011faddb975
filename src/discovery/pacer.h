#pragma once
// Pacing by absolute deadlines on the steady clock: each wait ends one interval after the
// previous deadline, so time lost oversleeping one step is not added to the next.
#include <chrono>
#include <thread>

namespace hw {

class CPacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit CPacer(std::chrono::milliseconds interval)
      : interval_(interval), deadline_(Clock::now()) {}
  void Wait() {
    deadline_ += interval_;
    std::this_thread::sleep_until(deadline_);
  }

 private:
  std::chrono::milliseconds interval_;
  Clock::time_point deadline_;
};

}  // namespace hw
