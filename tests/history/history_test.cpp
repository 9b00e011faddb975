#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/outputlog.h"
#include "discovery/eventpump.h"
#include "history/historywriter.h"
#include "historytemp.h"

namespace hw {
namespace {

using Kind = HistoryEvent::Kind;
using namespace std::chrono_literals;

constexpr int64_t kDay = 24LL * 3600 * 1000;
const std::string kMacA = "02:48:57:4c:00:05";
const std::string kMacB = "02:48:57:4c:00:06";
const std::string kMacC = "02:48:57:4c:00:07";

class HistoryDatabaseTest : public test::HistoryDirTest {
 protected:
  // Seven rows over six days, out of time order on purpose; the last an alarm: another MAC
  // took node B's address.
  const std::vector<HistoryEvent> rows = {
      {3 * kDay, Kind::Down, "10.77.0.5", kMacA, ""},
      {1 * kDay, Kind::WatchStarted, "", "", ""},
      {2 * kDay, Kind::ServiceStopped, "10.77.0.6", kMacB, "80"},
      {4 * kDay, Kind::Moved, "10.77.0.50", kMacA, "10.77.0.5"},
      {4 * kDay, Kind::Up, "10.77.0.50", kMacA, ""},
      {5 * kDay, Kind::ScanFinished, "", "", "3"},
      {6 * kDay, Kind::AddressTakenOver, "10.77.0.6", kMacC, kMacB},
  };
  void Write() {
    CHistoryDatabase db(DbPath());
    ASSERT_EQ(db.Open(), "");
    ASSERT_EQ(db.Append(rows), "");
  }
};

TEST_F(HistoryDatabaseTest, QueriesSelectByNodeAndTimeInOrder) {
  Write();
  struct Case {
    const char* what;
    HistoryQuery query;
    std::vector<int> expected;  // indexes into rows
  } cases[] = {
      {"everything, oldest first; equal times keep their order", {}, {1, 2, 0, 3, 4, 5, 6}},
      {"newest first", {.newestFirst = true}, {6, 5, 4, 3, 0, 2, 1}},
      {"by MAC follows the node to its new address", {.mac = kMacA}, {0, 3, 4}},
      {"by address alone", {.address = "10.77.0.5"}, {0}},
      {"MAC or address; an alarm naming the MAC", {.mac = kMacB, .address = "10.77.0.50"}, {2, 3, 4, 6}},
      {"a node and the rows of no node", {.mac = kMacB, .withWatchRows = true}, {1, 2, 5, 6}},
      {"the claimer's own rows", {.mac = kMacC}, {6}},
      {"since a time, inclusive", {.sinceMs = 3 * kDay}, {0, 3, 4, 5, 6}},
      {"the newest two of a node", {.mac = kMacA, .newestFirst = true, .limit = 2}, {4, 3}},
      {"a node never seen", {.mac = "02:00:00:00:00:99"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<HistoryEvent> expected;
    for (int i : c.expected) expected.push_back(rows[i]);
    EXPECT_EQ(ReadAll(c.query), expected) << c.what;
  }
}

TEST_F(HistoryDatabaseTest, PruneRemovesOnlyOlderRowsAndTheDatabaseIsInWalMode) {
  Write();
  {
    CHistoryDatabase db(DbPath());
    ASSERT_EQ(db.Open(), "");
    ASSERT_EQ(db.Prune(3 * kDay), "");
  }
  std::vector<HistoryEvent> left = ReadAll();
  ASSERT_EQ(left.size(), 5u);
  EXPECT_EQ(left.front(), rows[0]);
  QFile file(QString::fromStdString(DbPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray header = file.read(20);
  // Bytes 18 and 19 of the header are 2 in WAL mode (1 for a rollback journal).
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

// Opened immutable, as for a directory that cannot be written: the rows as the file holds
// them, with no -wal or -shm file made beside it, even in a path a URI would have to escape.
TEST_F(HistoryDatabaseTest, AnImmutableReadMakesNoFile) {
  Write();
  const QString odd = QFileInfo(QString::fromStdString(DbPath())).absolutePath() + "/a ?#%b.db";
  ASSERT_TRUE(QFile::rename(QString::fromStdString(DbPath()), odd));
  CHistoryDatabase db(odd.toStdString());
  ASSERT_EQ(db.OpenImmutable(), "");
  std::vector<HistoryEvent> events;
  ASSERT_EQ(db.Read({.mac = kMacB}, events), "");
  EXPECT_EQ(events, (std::vector<HistoryEvent>{rows[2], rows[6]}));
  EXPECT_EQ(QDir(QFileInfo(odd).absolutePath()).entryList(QDir::Files), QStringList{"a ?#%b.db"});
}

TEST_F(HistoryDatabaseTest, WriterPrunesAtStartAndCommitsWhileRunningAndAtTheEnd) {
  const int64_t now = NowMs();
  {
    CHistoryDatabase db(DbPath());
    ASSERT_EQ(db.Open(), "");
    ASSERT_EQ(db.Append({{now - 40 * kDay, Kind::Up, "10.77.0.5", kMacA, ""},
                         {now - 20 * kDay, Kind::Down, "10.77.0.5", kMacA, ""}}),
              "");
  }
  {
    CHistoryWriter writer(DbPath(), 30);
    for (int i = 0; i < 100; ++i) writer.Record({now + i, Kind::Up, "10.77.0.7", kMacB, std::to_string(i)});
    // Committed within the second, while the writer still runs.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (ReadAll({.mac = kMacB}).size() < 100 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ReadAll({.mac = kMacB}).size(), 100u);
    writer.Record({now + 500, Kind::WatchStopped, "", "", ""});
  }
  std::vector<HistoryEvent> all = ReadAll();
  ASSERT_EQ(all.size(), 102u) << "the 40-day-old row is pruned, the 20-day-old one kept";
  EXPECT_EQ(all.front().timeMs, now - 20 * kDay);
  EXPECT_EQ(all.back().kind, Kind::WatchStopped) << "what was queued at the end is committed";
}

TEST_F(HistoryDatabaseTest, ReadsSeeWhatWasRecordedBeforeAndArriveOnTheApplicationThread) {
  test::App();
  CHistoryWriter writer(DbPath(), 365);
  std::vector<std::vector<HistoryEvent>> results;
  bool onAppThread = true;
  // Opening the database is not what is timed: the first read waits for it.
  bool opened = false;
  writer.Read({}, [&](const std::vector<HistoryEvent>&) { opened = true; });
  ASSERT_TRUE(test::PumpUntil([&] { return opened; }, 10s)) << "the database never opened";
  for (int i = 0; i < 3; ++i) {
    writer.Record({1000 + i, Kind::Down, "10.77.0.5", kMacA, std::to_string(i)});
    writer.Read({.mac = kMacA, .newestFirst = true}, [&](const std::vector<HistoryEvent>& events) {
      onAppThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
      results.push_back(events);
    });
  }
  // Well before the second a commit waits for (they take milliseconds).
  ASSERT_TRUE(test::PumpUntil([&] { return results.size() == 3; }, 900ms));
  EXPECT_TRUE(onAppThread);
  for (size_t i = 0; i < results.size(); ++i) EXPECT_GE(results[i].size(), i + 1) << "sees the rows recorded before it";
  ASSERT_EQ(results.back().size(), 3u);
  EXPECT_EQ(results.back().front().detail, "2") << "newest first";
}

// Holds a lock on the database from another process until its input closes. Started with
// fork and exec, which the thread sanitizer follows (a QProcess start is not, and leaves it
// with a wrong picture of the main thread's locks).
class LockHolder {
 public:
  LockHolder(const std::string& path, const char* lock) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      execlp("python3", "python3", "-c",
             "import sqlite3,sys\n"
             "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
             "c.execute('BEGIN '+sys.argv[2])\n"
             "print('locked',flush=True)\n"
             "sys.stdin.read()\n",
             path.c_str(), lock, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];  // open until the end: the child's writes must not fail
    char reply[16] = {};
    // Until the child has its lock, or has ended (end of file).
    const ssize_t n = pid_ > 0 ? read(output_, reply, sizeof reply - 1) : -1;
    ok_ = n > 0 && std::string_view(reply, static_cast<size_t>(n)).starts_with("locked");
  }
  ~LockHolder() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    if (output_ >= 0) close(output_);
  }
  bool Ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool ok_ = false;
};

class HistoryFailureTest : public test::HistoryDirTest {
 protected:
  void SetUp() override {
    test::App();
    SetOutputSink([this](const std::string& text) { log.push_back(text); });
  }
  void TearDown() override { SetOutputSink({}); }
  std::vector<std::string> log;
};

TEST_F(HistoryFailureTest, UnusableDatabaseIsReportedOnceAndNothingElseChanges) {
  enum class Setup { Garbage, MissingDirectory, LockedBeforeWal, LockedWhileWriting };
  struct Case {
    const char* what;
    Setup setup;
  } cases[] = {
      {"a file that is not a database", Setup::Garbage},
      {"a directory that does not exist", Setup::MissingDirectory},
      {"another process holds a new database", Setup::LockedBeforeWal},
      {"another process writes the history", Setup::LockedWhileWriting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    std::string path = DbPath() + std::to_string(int(c.setup));
    const QByteArray garbage(4096, 'x');
    std::unique_ptr<LockHolder> holder;
    switch (c.setup) {
      case Setup::Garbage: {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
        break;
      }
      case Setup::MissingDirectory: path = DbPath() + ".missing/history.db"; break;
      case Setup::LockedBeforeWal: holder = std::make_unique<LockHolder>(path, "EXCLUSIVE"); break;
      case Setup::LockedWhileWriting: {
        CHistoryDatabase db(path);
        ASSERT_EQ(db.Open(), "");
        holder = std::make_unique<LockHolder>(path, "IMMEDIATE");
        break;
      }
    }
    if (holder) {
      ASSERT_TRUE(holder->Ok());
    }
    std::chrono::steady_clock::time_point stopping;
    {
      CHistoryWriter writer(path, 365);
      writer.Record({NowMs(), Kind::Down, "10.77.0.5", kMacA, ""});
      ASSERT_TRUE(test::PumpUntil([&] { return !log.empty(); }, 10s));
      // Events recorded after the failure are dropped, and said nothing of again.
      for (int i = 0; i < 50; ++i) writer.Record({NowMs(), Kind::Up, "10.77.0.5", kMacA, ""});
      test::PumpUntil([] { return false; }, 1500ms);
      stopping = std::chrono::steady_clock::now();
    }
    // A stop takes milliseconds; a writer that sat out its commit second or a lock would not.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s) << "the writer stops promptly";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("履歴データベースを使用できないため"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(path + ": "), std::string::npos) << log[0];
    if (c.setup == Setup::Garbage) {
      QFile f(QString::fromStdString(path));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), garbage) << "a damaged file is left as it was";
    }
    if (c.setup == Setup::LockedWhileWriting) {
      holder.reset();
      CHistoryDatabase db(path);
      ASSERT_EQ(db.Open(), "") << "the database is sound once the other process is done";
    }
  }
}

}  // namespace
}  // namespace hw
