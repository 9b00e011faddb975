#include "history/historywriter.h"

#include <chrono>

#include "core/outputlog.h"
#include "core/translation.h"
#include "core/uiqueue.h"
#include "history/historydatabase.h"

namespace hw {
namespace {

constexpr auto kCommitInterval = std::chrono::seconds(1);
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

}  // namespace

std::string HistoryPath(const std::string& directory) { return directory + "history.db"; }

std::string HistoryFailureText(const std::string& path, const std::string& reason) {
  return Tr("HistoryWriter", "履歴データベースを使用できないため、履歴を記録しません: %1: %2\r\n")
      .arg(TrArg(path), TrArg(reason))
      .toStdString();
}

CHistoryWriter::CHistoryWriter(std::string path, int retentionDays)
    : path_(std::move(path)), thread_([this, retentionDays] { Run(retentionDays); }) {}

CHistoryWriter::~CHistoryWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void CHistoryWriter::Record(HistoryEvent event) {
  std::lock_guard lock(mutex_);
  if (!failed_) queue_.push_back(std::move(event));
}

void CHistoryWriter::Read(HistoryQuery query, ReadDone done) {
  {
    std::lock_guard lock(mutex_);
    reads_.push_back({std::move(query), std::move(done)});
  }
  wake_.notify_one();
}

void CHistoryWriter::Run(int retentionDays) {
  CHistoryDatabase db(path_);
  std::string error = db.Open();
  if (error.empty()) error = db.Prune(NowMs() - retentionDays * kDayMs);
  bool usable = error.empty();
  if (!usable) Fail(error);
  std::unique_lock lock(mutex_);
  for (bool last = false; !last;) {
    wake_.wait_for(lock, kCommitInterval, [this] { return stopping_ || !reads_.empty(); });
    last = stopping_;
    std::vector<HistoryEvent> batch;
    batch.swap(queue_);
    std::vector<PendingRead> reads;
    reads.swap(reads_);
    lock.unlock();
    if (usable && !batch.empty()) {
      error = db.Append(batch);
      usable = error.empty();
      if (!usable) Fail(error);
    }
    for (PendingRead& read : reads) {
      std::vector<HistoryEvent> events;
      if (usable) db.Read(read.query, events);
      PostCall([done = std::move(read.done), events = std::move(events)] { done(events); });
    }
    lock.lock();
  }
}

void CHistoryWriter::Fail(const std::string& reason) {
  {
    std::lock_guard lock(mutex_);
    failed_ = true;
    queue_.clear();
  }
  PostOutputText(HistoryFailureText(path_, reason));
}

}  // namespace hw
