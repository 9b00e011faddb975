#include "operations/portscanmanager.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace hw {
namespace {

using std::chrono::milliseconds;

// The check workers. A worker marks its slot done as its last act; the manager joins it there.
// One condition variable serves any number of slots, which a wait on a fixed-size set of
// handles could not. A slot is made when a worker first needs it, so a slot count from the
// settings file costs nothing until that many checks run at once.
class CCheckWorkers {
 public:
  explicit CCheckWorkers(size_t count) : count_(count) {}
  ~CCheckWorkers() { JoinAll(); }

  // A free slot, after joining the workers that have ended; -1 when every slot is busy.
  int TakeFree() {
    int free = -1;
    for (size_t i = 0; i < threads_.size(); ++i) {
      bool ended;
      {
        std::lock_guard lock(mutex_);
        ended = done_[i];
        done_[i] = false;
      }
      if (ended) threads_[i].join();
      if (free < 0 && !threads_[i].joinable()) free = static_cast<int>(i);
    }
    if (free < 0 && threads_.size() < count_) {
      std::lock_guard lock(mutex_);
      threads_.emplace_back();
      done_.push_back(false);
      free = static_cast<int>(threads_.size() - 1);
    }
    return free;
  }

  bool Start(int slot, std::function<void()> body) {
    try {
      threads_[slot] = std::thread([this, slot, body = std::move(body)] {
        body();
        std::lock_guard lock(mutex_);
        done_[slot] = true;
        changed_.notify_all();
      });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  // Waits until some worker has ended or run is cleared.
  void WaitAnyEnded(const CRunFlag& run) {
    std::unique_lock lock(mutex_);
    while (run.load() != 0) {
      for (bool d : done_)
        if (d) return;
      changed_.wait_for(lock, milliseconds(50));
    }
  }

  void JoinAll() {
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

 private:
  const size_t count_;
  std::vector<std::thread> threads_;  // touched by the manager only
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> done_;  // grows under mutex_ while workers read it
};

}  // namespace

PortScanRun RunPortScanManager(const CRunFlag& run, const PortScanJob& job,
                               const std::vector<CItemPScan>& services, IClock& clock,
                               const TcpCheckFunction& check, const TcpCheckSink& sink) {
  PortScanRun outcome;
  // Never more workers than there are checks to run, whatever the slot count says.
  const auto enabled = std::count_if(services.begin(), services.end(),
                                     [](const CItemPScan& s) { return s.scanEnabled == 1; });
  if (enabled == 0) return outcome;
  CCheckWorkers workers(static_cast<size_t>(std::clamp<int64_t>(job.maxThreads, 1, enabled)));
  size_t next = 0;
  std::optional<IClock::TimePoint> lastStart;
  auto skipDisabled = [&] {
    while (next < services.size() && services[next].scanEnabled != 1) ++next;
  };
  while (run.load() != 0) {
    skipDisabled();
    if (next == services.size()) break;
    int slot = workers.TakeFree();
    if (slot < 0) {
      workers.WaitAnyEnded(run);
      continue;
    }
    if (lastStart && !clock.WaitUntil(run, *lastStart + job.spacing)) break;
    lastStart = clock.Now();
    TcpCheckRequest request{.host = job.target.substr(0, 255),
                            .port = static_cast<uint16_t>(services[next].port & 0xFFFF),
                            .connectTimeout = job.connectTimeout,
                            .receiveTimeout = job.receiveTimeout};
    // A worker that cannot be started leaves its slot empty; its service counts as visited.
    if (workers.Start(slot, [request, &run, &check, &sink] {
          if (std::optional<TcpCheckResult> result = check(request, run)) sink(std::move(*result));
        }))
      ++outcome.started;
    ++next;
  }
  skipDisabled();
  outcome.stoppedEarly = next < services.size();
  workers.JoinAll();
  return outcome;
}

}  // namespace hw
