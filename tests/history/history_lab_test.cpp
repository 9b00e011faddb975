// The history end to end in the namespace lab: hostwarden-cli watches two lab hosts, one is
// taken off the segment and brought back, and hostwarden-cli history lists what happened.
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include "alerts/notificationserver.h"
#include "core/settings.h"
#include "discovery/eventpump.h"
#include "labfixture.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "watch/watchlab.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

constexpr int kGoing = 1;
constexpr int kStaying = 2;

const lab::LabHost& Host(int index) { return lab::Hosts().at(index); }

// Reads a child's output lines as they come.
class LineReader {
 public:
  explicit LineReader(QProcess& process) : process_(process) {}
  // Waits for a line holding text; true when one came within the limit.
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = 60s) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      while (process_.canReadLine()) {
        lines_.push_back(process_.readLine().toStdString());
        if (lines_.back().find(text) != std::string::npos) return true;
      }
      if (std::chrono::steady_clock::now() > end || process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(200);
    }
  }
  std::string Text() const {
    std::string all;
    for (const std::string& line : lines_) all += line;
    return all;
  }

 private:
  QProcess& process_;
  std::vector<std::string> lines_;
};

std::vector<std::vector<std::string>> Rows(const QByteArray& tsv) {
  std::vector<std::vector<std::string>> rows;
  for (const QByteArray& line : tsv.split('\n')) {
    if (line.isEmpty()) continue;
    std::vector<std::string> fields;
    for (const QByteArray& field : line.split('\t')) fields.push_back(field.toStdString());
    rows.push_back(fields);
  }
  return rows;
}

class LabHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Settings s;
    s.idleTime = 1;
    s.offlineCnt = 2;
    s.connTout = s.recvTout = MsToTimeval(300);
    ASSERT_EQ(SaveSettingsFile(Path("hostwarden.ini"), s), 0);
    CDataTree store;
    CProfileFiles files(store, dir.path().toStdString() + "/");
    store.AddNode(test::WatchedNode(Host(kGoing), {}));
    store.AddNode(test::WatchedNode(Host(kStaying), {}));
    ASSERT_EQ(files.SaveAll(), 0);
  }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  QStringList Cli(QStringList args) const { return QStringList{"--dir", dir.path()} + args; }
  QByteArray History(QStringList args) {
    QProcess history;
    history.start(HW_CLI, Cli(QStringList{"history"} + args));
    EXPECT_TRUE(history.waitForFinished(20000));
    EXPECT_EQ(history.exitCode(), 0) << history.readAllStandardError().toStdString();
    return history.readAllStandardOutput();
  }

  QTemporaryDir dir;
};

TEST_F(LabHistory, AHostTakenDownAndBroughtBackLeavesDownThenUpRowsAndTwoNotifications) {
  const std::string going = Host(kGoing).ip;
  test::App();
  test::CTestSessionBus bus;  // the watch below inherits its address
  ASSERT_TRUE(bus.Start());
  QProcess watch;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LANGUAGE", "ja");  // the notices asserted are the Japanese ones
  watch.setProcessEnvironment(environment);
  watch.start(HW_CLI, Cli({"watch", "--iface", lab::kScannerInterface}));
  ASSERT_TRUE(watch.waitForStarted());
  LineReader lines(watch);
  ASSERT_TRUE(lines.WaitFor("\tup\t" + going + "\t")) << lines.Text() << watch.readAllStandardError().toStdString();
  ASSERT_EQ(lab::LabCommand({"link-down", std::to_string(kGoing)}), 0);
  ASSERT_TRUE(lines.WaitFor("\tdown\t" + going + "\t")) << lines.Text();
  ASSERT_EQ(lab::LabCommand({"link-up", std::to_string(kGoing)}), 0);
  ASSERT_TRUE(lines.WaitFor("\tup\t" + going + "\t")) << lines.Text();
  ::kill(static_cast<pid_t>(watch.processId()), SIGTERM);
  ASSERT_TRUE(watch.waitForFinished(20000));
  ASSERT_EQ(watch.exitCode(), 0) << watch.readAllStandardError().toStdString();

  std::vector<std::vector<std::string>> rows = Rows(History({"--node", QString::fromStdString(going)}));
  std::vector<std::string> kinds;
  for (const auto& row : rows) kinds.push_back(row.at(1));
  EXPECT_EQ(kinds, (std::vector<std::string>{"up", "down", "up"})) << lines.Text();
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1][0], rows[i][0]) << "cycle order";
  for (const auto& row : rows) EXPECT_EQ(row.at(3), test::MacText(Host(kGoing)));

  std::vector<std::vector<std::string>> all = Rows(History({}));
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(all.front().at(1), "watch-started");
  EXPECT_EQ(all.back().at(1), "watch-stopped");
  int stayingRows = 0;
  for (const auto& row : all) stayingRows += row.at(2) == Host(kStaying).ip;
  EXPECT_EQ(stayingRows, 1) << "the host that stayed came up once";

  const auto& received = bus.server.received;
  test::PumpUntil([&] { return received.size() >= 2; }, 10s);
  test::PumpUntil([] { return false; }, 300ms);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].summary, going);
  EXPECT_EQ(received[0].body, "応答がなくなりました");
  EXPECT_EQ(received[1].summary, going);
  EXPECT_EQ(received[1].body, "応答が戻りました");
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = 2});
}
