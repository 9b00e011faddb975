#include "net/consumertable.h"

namespace hw {

int CConsumerTable::Register(std::shared_ptr<CFrameQueue> queue) {
  std::lock_guard lock(mutex_);
  for (auto& slot : slots_) {
    if (!slot) {
      slot = std::move(queue);
      return 0;
    }
  }
  return -1;
}

int CConsumerTable::Unregister(const CFrameQueue* queue) {
  std::lock_guard lock(mutex_);
  for (auto& slot : slots_) {
    if (slot.get() == queue) {
      slot.reset();
      return 0;
    }
  }
  return -1;
}

int CConsumerTable::Deliver(const uint8_t* data, size_t length) {
  std::array<std::shared_ptr<CFrameQueue>, kSlots> slots;
  {
    std::lock_guard lock(mutex_);
    slots = slots_;
  }
  int failed = 0;
  for (auto& q : slots)
    if (q && !q->PostFrame(data, length)) ++failed;
  return failed;
}

void CConsumerTable::SetCaptureState(CaptureState state, std::function<void()> waker) {
  {
    std::lock_guard lock(mutex_);
    state_ = state;
    waker_ = state == CaptureState::Open ? std::move(waker) : nullptr;
  }
  stateChanged_.notify_all();
}

void CConsumerTable::WakeCapture() {
  // Under the lock, so the capture cannot close its device while it is being woken.
  std::lock_guard lock(mutex_);
  if (waker_) waker_();
}

bool CConsumerTable::WaitWhileOpening(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  stateChanged_.wait_for(lock, timeout, [this] { return state_ != CaptureState::Opening; });
  return state_ == CaptureState::Open;
}

bool CConsumerTable::WaitWhileOpening(const CRunFlag& run, std::chrono::milliseconds timeout) {
  CStopCallback wake(run, [this] {
    { std::lock_guard lock(mutex_); }
    stateChanged_.notify_all();
  });
  std::unique_lock lock(mutex_);
  stateChanged_.wait_for(lock, timeout,
                         [&] { return state_ != CaptureState::Opening || run.load() == 0; });
  return state_ == CaptureState::Open;
}

int CConsumerTable::Count() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& s : slots_) n += s ? 1 : 0;
  return n;
}

}  // namespace hw
