#pragma once
// The five consumer slots of the capture: every frame is copied to each registered queue.
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "core/runflag.h"
#include "net/framequeue.h"

namespace hw {

class CConsumerTable {
 public:
  static constexpr int kSlots = 5;
  // Stores the queue in the first free slot; -1 when all five are taken.
  int Register(std::shared_ptr<CFrameQueue> queue);
  // Clears the first slot holding the queue; -1 when none does.
  int Unregister(const CFrameQueue* queue);
  // Posts a copy of the frame to each registered queue in slot order. Returns the number of
  // posts that failed (a consumer that had already ended); nothing is allocated without one.
  int Deliver(const uint8_t* data, size_t length);
  int Count() const;

  // Whether the capture feeding this table is listening yet. A sender waits for it, so that
  // replies to its first requests are not lost while the capture device is still opening.
  enum class CaptureState { Stopped, Opening, Open };
  // waker, given with Open, interrupts the capture's wait for the next frame.
  void SetCaptureState(CaptureState state, std::function<void()> waker = {});
  // Wakes the capture so that it sees a cleared run flag now, not after its read time-out.
  void WakeCapture();
  // Waits while the capture is opening, at most timeout; true when it is open.
  bool WaitWhileOpening(std::chrono::milliseconds timeout);
  // The same for a worker: clearing run ends the wait too (false then, unless open).
  bool WaitWhileOpening(const CRunFlag& run, std::chrono::milliseconds timeout);

 private:
  mutable std::mutex mutex_;
  std::condition_variable stateChanged_;
  CaptureState state_ = CaptureState::Stopped;
  std::function<void()> waker_;
  std::array<std::shared_ptr<CFrameQueue>, kSlots> slots_;
};

}  // namespace hw
