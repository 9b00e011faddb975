#pragma once
// Reverse DNS through the system resolver, for many nodes at once within a bounded time. The
// resolver cannot be interrupted, so a lookup still running when its batch's time is up is
// left to end on its own thread; the owner joins those threads when it goes.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/runflag.h"

namespace hw {

// The name an address's PTR record gives, none when there is none.
using ReverseResolver = std::function<std::optional<std::string>(const std::string& address)>;

// getnameinfo with NI_NAMEREQD; each lookup asks every server once, for a second.
std::optional<std::string> SystemReverseName(const std::string& address);

class CReverseLookup {
 public:
  class Batch;
  using Names = std::vector<std::pair<std::string, std::string>>;  // address, name

  explicit CReverseLookup(ReverseResolver resolve = SystemReverseName, size_t parallel = 8);
  // Stops starting lookups and joins the threads; each ends once its lookup returns.
  ~CReverseLookup();
  CReverseLookup(const CReverseLookup&) = delete;
  CReverseLookup& operator=(const CReverseLookup&) = delete;

  // Starts looking up every address. Start and the destructor are never called at once (the
  // name-query sender calls Start; its owner destroys this object after joining it).
  std::shared_ptr<Batch> Start(std::vector<std::string> addresses);

 private:
  struct Thread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
  };
  void JoinEnded(bool all);

  ReverseResolver resolve_;
  size_t parallel_;
  std::vector<Thread> threads_;
  std::shared_ptr<Batch> last_;
};

class CReverseLookup::Batch {
 public:
  explicit Batch(std::vector<std::string> addresses);
  // Waits until every lookup has ended, the deadline has passed or run is cleared; then no
  // further lookup starts. The names found by then, in the order of the addresses.
  Names Collect(const CRunFlag& run, std::chrono::steady_clock::time_point deadline);
  void Cancel();

 private:
  friend class CReverseLookup;
  void Work(const ReverseResolver& resolve);

  const std::vector<std::string> addresses_;
  std::mutex mutex_;
  std::condition_variable ended_;
  size_t next_ = 0;
  size_t done_ = 0;
  bool cancelled_ = false;
  std::vector<std::optional<std::string>> names_;
};

}  // namespace hw
