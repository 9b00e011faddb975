// A process killed with SIGKILL while it records history leaves a database that opens and
// holds every event committed before the kill.
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "historytemp.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

class HistoryKillTest : public test::HistoryDirTest {
 protected:
  size_t Count() {
    CHistoryDatabase db(DbPath());
    std::vector<HistoryEvent> events;
    if (!db.Open().empty() || !db.Read({}, events).empty()) return 0;
    return events.size();
  }
  std::string IntegrityCheck() {
    std::string result;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
      db.setDatabaseName(QString::fromStdString(DbPath()));
      if (!db.open()) return "does not open";
      QSqlQuery query(db);
      result = query.exec("PRAGMA integrity_check") && query.next() ? query.value(0).toString().toStdString()
                                                                    : "check failed";
    }
    QSqlDatabase::removeDatabase("integrity");
    return result;
  }
};

TEST_F(HistoryKillTest, KilledWriterLosesNothingCommitted) {
  // After how many commits the child is killed, and how far into the next second.
  struct Case {
    size_t commits;
    std::chrono::milliseconds into;
  } cases[] = {{1, 0ms}, {2, 400ms}, {3, 990ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commits);
    QFile::remove(QString::fromStdString(DbPath()));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--write-history", QString::fromStdString(DbPath())});
    ASSERT_TRUE(child.waitForStarted());
    size_t committed = 0;
    size_t commits = 0;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (commits < c.commits && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
      size_t now = Count();
      if (now != committed) ++commits;
      committed = now;
    }
    ASSERT_EQ(commits, c.commits);
    std::this_thread::sleep_for(c.into);
    committed = Count();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(IntegrityCheck(), "ok");
    std::vector<HistoryEvent> events = ReadAll();
    ASSERT_GE(events.size(), committed) << "events seen committed before the kill are there";
    ASSERT_GT(events.size(), 0u);
    for (size_t i = 0; i < events.size(); ++i)
      ASSERT_EQ(events[i].detail, std::to_string(i)) << "no hole and no torn batch";
  }
}

}  // namespace
}  // namespace hw
