// The port scan as the UI thread drives it, over fake checks: the command, rows, progress,
// the end and the abort.
#include "operations/portscan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/cp932.h"
#include "core/globaldata.h"
#include "discovery/eventpump.h"
#include "support/fakeframe.h"
#include "ui/commands.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

class RecordingProgress : public IProgressWindow {
 public:
  void SetCaption(const std::string& utf8) override { caption = utf8; }
  void SetRange(int low, int high) override { range = {low, high}; }
  void SetStep(int s) override { step = s; }
  void SetPosition(int p) override { position = p; }
  void StepIt() override { position += step; }
  void SetAbortNotification(int id) override { abortId = id; }
  void StartAnimation() override { animating = true; }
  std::string caption;
  std::pair<int, int> range;
  int step = 10, position = -1, abortId = 0;
  bool animating = false;
};

class ProgressFrame : public test::FakeFrame {
 public:
  RecordingProgress window;
  int opened = 0;

 protected:
  IProgressWindow* CreateProgressWindow() override {
    ++opened;
    window = RecordingProgress();
    return &window;
  }
};

class RecordingResults : public IPortScanResults {
 public:
  void BeginPortScan(const std::string& ip) override {
    title = ip;
    rows.clear();
  }
  void AppendPortRow(const PortScanRow& row) override { rows.push_back(row); }
  std::string title;
  std::vector<PortScanRow> rows;
};

class PortScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    gds.mainFrame = &frame;
    scan.InstallHandlers(receiver);
    scan.SetResultsView(&results);
    scan.doneObserver = [this](PortScanEnd end) { done.push_back(end == PortScanEnd::Stopped); };
    AddService(21, "ftp", "File Transfer [Control]");
    AddService(22, "ssh", "Secure Shell");
    AddService(80, "http", "World Wide Web HTTP");
  }
  void TearDown() override { gds.mainFrame = nullptr; }
  void AddService(int port, const char* name, const char* description, uint8_t enabled = 1) {
    std::vector<CItemPScan> all = store.ServiceCopies();
    CItemPScan& s = all.emplace_back();
    s.port = port;
    s.scanEnabled = enabled;
    CopyText(s.serviceName, name);
    CopyText(s.description, description);
    store.ReplaceServices(all);
  }

  CGlobalDataStorage gds;
  ProgressFrame frame;
  CDataTree store;
  CThreadManager threads;
  CNotifyReceiver receiver;
  CPortScan scan{store, threads};
  RecordingResults results;
  std::vector<bool> done;
};

TEST_F(PortScanTest, NothingToScanSaysSoAndOpensNoWindow) {
  for (int i = 0; i < store.services.Count(); ++i) store.services.At(i)->scanEnabled = 0;
  EXPECT_NE(scan.StartPortScanCommand("192.0.2.9"), 0);
  ASSERT_EQ(frame.messages.size(), 1u);
  EXPECT_EQ(frame.messages[0].text, "スキャン対象がありません。");
  EXPECT_EQ(frame.messages[0].caption, "");
  EXPECT_EQ(frame.opened, 0);
  EXPECT_FALSE(threads.PortScanExists());
}

TEST_F(PortScanTest, OpenPortsBecomeRowsAndTheWindowFollowsTheScan) {
  AddService(9999, "off", "disabled", 0);
  AddService(65536 + 8080, "wide", "probed on its low 16 bits");
  // Port 22 refuses; 21, 80 and 8080 accept, 80 with a banner.
  scan.SetCheckFunction([](const TcpCheckRequest& r, const CRunFlag&) {
    TcpCheckResult result{.port = r.port};
    if (r.port == 22) {
      result.resultClass = 3;
    } else {
      result.connected = 1;
      result.resultClass = 1;
      if (r.port == 80) result.received = "HTTP/1.0 200 OK\r\n";
    }
    EXPECT_NE(r.port, 9999);
    return std::optional<TcpCheckResult>(result);
  });
  frame.commands.clear();
  ASSERT_EQ(scan.StartPortScanCommand("192.0.2.9"), 0);
  EXPECT_EQ(frame.commands[ui::cmd::PortScan], false);
  EXPECT_EQ(frame.window.caption, "[192.0.2.9] をポートスキャン中...");
  EXPECT_EQ(frame.window.range, std::make_pair(0, 4));
  EXPECT_EQ(frame.window.abortId, UM_PSCAN_ABORT);
  EXPECT_TRUE(frame.window.animating);
  EXPECT_EQ(results.title, "192.0.2.9");
  ASSERT_TRUE(test::PumpUntil([this] { return !done.empty(); }));
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_EQ(frame.window.position, 4);
  EXPECT_EQ(frame.progressClosed, 1);
  EXPECT_EQ(frame.commands[ui::cmd::PortScan], true);
  EXPECT_EQ(frame.outputTab, 2);
  EXPECT_TRUE(frame.messages.empty());
  ASSERT_EQ(results.rows.size(), 3u);
  std::sort(results.rows.begin(), results.rows.end(),
            [](const PortScanRow& a, const PortScanRow& b) { return a.port < b.port; });
  EXPECT_EQ(results.rows[0].port, 21);
  EXPECT_EQ(results.rows[0].serviceName, "ftp");
  EXPECT_EQ(results.rows[1].port, 80);
  EXPECT_EQ(results.rows[1].description, "World Wide Web HTTP");
  EXPECT_EQ(results.rows[1].received, "HTTP/1.0 200 OK\r\n");
  EXPECT_EQ(results.rows[2].port, 8080);
  EXPECT_EQ(results.rows[2].serviceName, "***");
  EXPECT_EQ(Cp932ToUtf8(results.rows[2].description), "このポート番号に対する情報がありません");
  EXPECT_FALSE(threads.PortScanExists());
}

TEST_F(PortScanTest, AbortShowsTheMessageOnlyAfterTheBusyChecksReported) {
  for (int port = 1000; port < 1100; ++port) AddService(port, "x", "y");
  Settings s = gds.GetSettings();
  s.pscanMaxThreads = 5;
  gds.SetSettings(s);
  std::atomic<int> busy{0};
  scan.SetCheckFunction([&busy](const TcpCheckRequest& r, const CRunFlag& run) {
    ++busy;
    while (run.load() != 0) std::this_thread::sleep_for(1ms);
    return std::optional<TcpCheckResult>(TcpCheckResult{.connected = 1, .resultClass = 1, .port = r.port});
  });
  ASSERT_EQ(scan.StartPortScanCommand("192.0.2.9"), 0);
  ASSERT_TRUE(test::PumpUntil([&busy] { return busy == 5; }));
  size_t rowsWhenDone = 0;
  scan.doneObserver = [&](PortScanEnd end) {
    done.push_back(end == PortScanEnd::Stopped);
    rowsWhenDone = results.rows.size();
  };
  receiver.Send({UM_PSCAN_ABORT, {}});
  ASSERT_TRUE(test::PumpUntil([this] { return !done.empty(); }));
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(rowsWhenDone, 5u);
  ASSERT_EQ(frame.messages.size(), 1u);
  EXPECT_EQ(frame.messages[0].text, "処理を中断しました。");
  EXPECT_EQ(frame.messages[0].caption, "ポートスキャン");
  EXPECT_EQ(frame.messages[0].icon, MessageIcon::Warning);
  EXPECT_FALSE(threads.PortScanExists());
}

TEST_F(PortScanTest, ASecondScanWhileOneRunsIsRefused) {
  std::atomic<bool> release{false};
  scan.SetCheckFunction([&release](const TcpCheckRequest& r, const CRunFlag& run) {
    while (!release && run.load() != 0) std::this_thread::sleep_for(1ms);
    return std::optional<TcpCheckResult>(TcpCheckResult{.port = r.port});
  });
  ASSERT_EQ(scan.StartPortScanCommand("192.0.2.9"), 0);
  EXPECT_NE(scan.StartPortScanCommand("192.0.2.10"), 0);
  EXPECT_EQ(frame.opened, 1);
  release = true;
  ASSERT_TRUE(test::PumpUntil([this] { return !done.empty(); }));
}

}  // namespace
}  // namespace hw
