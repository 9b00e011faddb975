#pragma once
// The history database (SQLite through Qt SQL): one connection, used on the thread that
// opened it. Every call returns an empty text when done, or the reason it failed.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "history/historyevent.h"

namespace hw {

struct HistoryQuery {
  // A node's events: rows with this MAC (or naming it as an alarm's other MAC) or this address
  // (either may be empty); all when both are.
  std::string mac;
  std::string address;
  bool withWatchRows = false;  // and the rows of no node: watch started and stopped, scans
  int64_t sinceMs = 0;  // rows at or after this time
  bool newestFirst = false;
  int64_t limit = 0;  // 0: every row
};

class CHistoryDatabase {
 public:
  // busyTimeoutMs: how long a statement waits for another process's lock before failing.
  explicit CHistoryDatabase(std::string path, int busyTimeoutMs = 250);
  ~CHistoryDatabase();
  CHistoryDatabase(const CHistoryDatabase&) = delete;
  CHistoryDatabase& operator=(const CHistoryDatabase&) = delete;

  // Opens (creating it when missing) in WAL mode with the table and its indexes. A file that
  // is not a sound database is left as it is.
  std::string Open();
  // Opens for reading the file as it lies: no lock, no journal, nothing written or created.
  // For a directory that cannot be written, where WAL mode could not make its -shm file. Rows
  // a running writer has not yet moved from its -wal file into the database are not seen.
  std::string OpenImmutable();
  // Appends the events in one transaction: all of them or none.
  std::string Append(const std::vector<HistoryEvent>& events);
  // Removes the rows older than beforeMs.
  std::string Prune(int64_t beforeMs);
  std::string Read(const HistoryQuery& query, std::vector<HistoryEvent>& events);

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int busyTimeoutMs_;
  QString connection_;
  bool open_ = false;
};

}  // namespace hw
