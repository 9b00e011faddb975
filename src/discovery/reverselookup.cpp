#include "discovery/reverselookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>

namespace hw {

std::optional<std::string> SystemReverseName(const std::string& address) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return std::nullopt;
  // The resolver state is per thread: a lookup left running past its batch's time should end
  // soon rather than after the default five seconds times two tries per server.
  if (!(_res.options & RES_INIT)) res_init();
  _res.retrans = 1;
  _res.retry = 1;
  char host[NI_MAXHOST] = "";
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&peer), sizeof peer, host, sizeof host, nullptr,
                  0, NI_NAMEREQD) != 0 || host[0] == '\0')
    return std::nullopt;
  return std::string(host);
}

CReverseLookup::CReverseLookup(ReverseResolver resolve, size_t parallel)
    : resolve_(std::move(resolve)), parallel_(parallel == 0 ? 1 : parallel) {}

CReverseLookup::~CReverseLookup() {
  if (last_) last_->Cancel();
  JoinEnded(true);
}

void CReverseLookup::JoinEnded(bool all) {
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (all || it->ended->load()) {
      it->thread.join();
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<CReverseLookup::Batch> CReverseLookup::Start(std::vector<std::string> addresses) {
  if (last_) last_->Cancel();
  JoinEnded(false);
  const size_t count = std::min(parallel_, addresses.size());
  last_ = std::make_shared<Batch>(std::move(addresses));
  for (size_t i = 0; i < count; ++i) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    // The thread keeps the batch alive, so a lookup that outlives its collector has somewhere
    // to put its answer.
    threads_.push_back({std::thread([batch = last_, resolve = resolve_, ended] {
                          batch->Work(resolve);
                          ended->store(true);
                        }),
                        ended});
  }
  return last_;
}

CReverseLookup::Batch::Batch(std::vector<std::string> addresses)
    : addresses_(std::move(addresses)), names_(addresses_.size()) {}

void CReverseLookup::Batch::Work(const ReverseResolver& resolve) {
  std::unique_lock lock(mutex_);
  while (!cancelled_ && next_ < addresses_.size()) {
    const size_t i = next_++;
    lock.unlock();
    std::optional<std::string> name = resolve(addresses_[i]);
    lock.lock();
    names_[i] = std::move(name);
    ++done_;
    ended_.notify_all();
  }
}

void CReverseLookup::Batch::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
}

CReverseLookup::Names CReverseLookup::Batch::Collect(const CRunFlag& run,
                                                     std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // Short slices, so that a stop is seen within a few milliseconds without a callback that
  // would take this lock under the run flag's own.
  while (done_ < addresses_.size() && run.load() &&
         std::chrono::steady_clock::now() < deadline) {
    auto slice = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    ended_.wait_until(lock, slice);
  }
  cancelled_ = true;
  Names found;
  for (size_t i = 0; i < addresses_.size(); ++i)
    if (names_[i]) found.emplace_back(addresses_[i], *names_[i]);
  return found;
}

}  // namespace hw
