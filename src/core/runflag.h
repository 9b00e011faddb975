#pragma once
// A worker's run flag: 1 while it may go on, 0 once it is asked to stop. Clearing it wakes
// every wait made through WaitWhileRunning, so a stopped worker never sleeps out a pause.
#include <atomic>
#include <cstdint>

namespace hw {

class CRunFlag {
 public:
  CRunFlag() = default;
  explicit CRunFlag(int32_t value) : value_(value) {}
  CRunFlag(const CRunFlag&) = delete;
  CRunFlag& operator=(const CRunFlag&) = delete;

  int32_t load() const { return value_.load(); }
  // Storing 0 wakes the waits on this flag (and, harmlessly, those on others).
  void store(int32_t value);
  explicit operator bool() const { return load() != 0; }

 private:
  std::atomic<int32_t> value_{0};
};

using RunFlag = CRunFlag;

}  // namespace hw
