#pragma once
// A worker's run flag: 1 while it may go on, 0 once it is asked to stop. Clearing it wakes
// every clock wait made on it and runs the stop callbacks registered on it, so a stopped
// worker never sleeps out a pause or a receive time-out.
#include <atomic>
#include <cstdint>
#include <functional>

namespace hw {

class CRunFlag {
 public:
  CRunFlag() = default;
  explicit CRunFlag(int32_t value) : value_(value) {}
  CRunFlag(const CRunFlag&) = delete;
  CRunFlag& operator=(const CRunFlag&) = delete;

  int32_t load() const { return value_.load(); }
  // Storing 0 wakes the waits on this flag (and, harmlessly, those on others) and runs this
  // flag's stop callbacks on the calling thread before it returns.
  void store(int32_t value);
  explicit operator bool() const { return load() != 0; }

 private:
  std::atomic<int32_t> value_{0};
};

using RunFlag = CRunFlag;

// Interrupts what a clock wait cannot reach (a blocking receive) when a flag is cleared.
// onStop runs once, on the thread that clears the flag, or at once here when it is clear
// already; never after the destructor has returned. It runs under the lock of the waits, so
// it must be short, must not wait, and must not clear a run flag.
class CStopCallback {
 public:
  CStopCallback(const CRunFlag& run, std::function<void()> onStop);
  ~CStopCallback();
  CStopCallback(const CStopCallback&) = delete;
  CStopCallback& operator=(const CStopCallback&) = delete;

 private:
  friend class CRunFlag;
  void Fire();

  const CRunFlag& run_;
  std::function<void()> onStop_;
  bool fired_ = false;  // guarded by the lock of the waits
};

}  // namespace hw
