#pragma once
// Appends events to the history database from a thread of its own, so that whoever records an
// event never waits for the disk: what is recorded is committed in one transaction a second.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "history/historydatabase.h"
#include "history/historyevent.h"

namespace hw {

class CHistoryWriter {
 public:
  // Opens the database on the writer's thread and removes the rows older than retentionDays.
  // A database that cannot be opened or written is reported once in the output log; the
  // events are dropped from then on.
  CHistoryWriter(std::string path, int retentionDays);
  // Commits what is queued, then joins the thread.
  ~CHistoryWriter();
  CHistoryWriter(const CHistoryWriter&) = delete;
  CHistoryWriter& operator=(const CHistoryWriter&) = delete;

  void Record(HistoryEvent event);

  // Reads on the writer's thread, after committing what was recorded before, and hands the
  // rows to done on the application's thread (none when the database is unusable).
  using ReadDone = std::function<void(const std::vector<HistoryEvent>&)>;
  void Read(HistoryQuery query, ReadDone done);

 private:
  struct PendingRead {
    HistoryQuery query;
    ReadDone done;
  };
  void Run(int retentionDays);
  void Fail(const std::string& reason);

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<HistoryEvent> queue_;
  std::vector<PendingRead> reads_;
  bool stopping_ = false;
  bool failed_ = false;
  std::thread thread_;
};

// The history database of the profile in directory (which ends with '/').
std::string HistoryPath(const std::string& directory);

// The log line that tells the history is off: the file and the reason.
std::string HistoryFailureText(const std::string& path, const std::string& reason);

}  // namespace hw
