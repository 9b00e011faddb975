#pragma once
// Runs a worker body on a thread of its own, as the thread manager does, and waits for its end
// with a deadline, so that a worker that does not stop fails its test with a message instead
// of hanging it. A worker that overstays is left running: whatever its body uses must be owned
// by the body (shared pointers), not borrowed from the test's stack.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/runflag.h"

namespace hw::test {

class CWorkerRun {
 public:
  using Body = std::function<int32_t(CRunFlag& run)>;
  using Clock = std::chrono::steady_clock;

  explicit CWorkerRun(Body body) : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_, body = std::move(body)] {
      int32_t result = body(state->run);
      {
        std::lock_guard lock(state->mutex);
        state->result = result;
        state->endedAt = Clock::now();
        state->ended = true;
      }
      state->changed.notify_all();
    });
  }
  ~CWorkerRun() {
    if (EndsWithin(std::chrono::milliseconds(0)))
      thread_.join();
    else
      thread_.detach();
  }
  CWorkerRun(const CWorkerRun&) = delete;
  CWorkerRun& operator=(const CWorkerRun&) = delete;

  CRunFlag& Run() { return state_->run; }
  // Clears the run flag; the time of the stop is kept for Latency.
  void Stop() {
    stoppedAt_ = Clock::now();
    state_->run.store(0);
  }
  // True when the body has returned within limit (real time).
  bool EndsWithin(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [this] { return state_->ended; });
  }
  // After EndsWithin: the body's result, and the real time from Stop to its return.
  int32_t Result() {
    std::lock_guard lock(state_->mutex);
    return state_->result;
  }
  Clock::duration Latency() {
    std::lock_guard lock(state_->mutex);
    return state_->endedAt - stoppedAt_;
  }

 private:
  struct State {
    CRunFlag run{1};
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    int32_t result = 0;
    Clock::time_point endedAt;
  };
  std::shared_ptr<State> state_;
  Clock::time_point stoppedAt_;
  std::thread thread_;
};

}  // namespace hw::test
