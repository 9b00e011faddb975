// The port scan as the UI thread drives it, over fake checks: the command, rows, progress,
// the end and the abort.
#include "operations/portscan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/cp932.h"
#include "core/globaldata.h"
#include "core/uiqueue.h"
#include "discovery/eventpump.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

// What a port scan told by its signals.
struct Told {
  explicit Told(CPortScan& scan) {
    QObject::connect(&scan, &CPortScan::Refused, [this](const PortScanRefusal& r) { refusals.push_back(r); });
    QObject::connect(&scan, &CPortScan::Started, [this](const std::string& ip) { started.push_back(ip); });
    QObject::connect(&scan, &CPortScan::ProgressBegun, [this](const ProgressSetup& p) { stages.push_back(p); });
    QObject::connect(&scan, &CPortScan::ProgressStepped, [this] { ++steps; });
    QObject::connect(&scan, &CPortScan::ProgressEnded, [this] { ++progressEnded; });
    QObject::connect(&scan, &CPortScan::RowFound, [this](const PortScanRow& row) { rows.push_back(row); });
    QObject::connect(&scan, &CPortScan::Finished, [this](PortScanEnd end) {
      ends.push_back(end);
      rowsAtEnd = rows.size();
    });
  }
  std::vector<PortScanRefusal> refusals;
  std::vector<std::string> started;
  std::vector<ProgressSetup> stages;
  int steps = 0, progressEnded = 0;
  std::vector<PortScanRow> rows;
  std::vector<PortScanEnd> ends;
  size_t rowsAtEnd = 0;
};

class PortScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    AddService(21, "ftp", "File Transfer [Control]");
    AddService(22, "ssh", "Secure Shell");
    AddService(80, "http", "World Wide Web HTTP");
  }
  void AddService(int port, const char* name, const char* description, uint8_t enabled = 1) {
    std::vector<CItemPScan> all = store.ServiceCopies();
    CItemPScan& s = all.emplace_back();
    s.port = port;
    s.scanEnabled = enabled;
    s.serviceName = name;
    s.description = description;
    store.ReplaceServices(all);
  }

  CGlobalDataStorage gds;
  CDataTree store;
  CThreadManager threads;
  CPortScan scan{store, threads};
  Told told{scan};
};

TEST_F(PortScanTest, NothingToScanSaysSoAndShowsNoProgress) {
  for (int i = 0; i < store.services.Count(); ++i) store.services.At(i)->scanEnabled = 0;
  EXPECT_NE(scan.StartPortScanCommand("192.0.2.9"), 0);
  ASSERT_EQ(told.refusals.size(), 1u);
  EXPECT_EQ(told.refusals[0].reason, PortScanRefusal::Reason::NothingToScan);
  EXPECT_EQ(told.refusals[0].text, "スキャン対象がありません。");
  EXPECT_TRUE(told.stages.empty() && told.started.empty());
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
  ASSERT_EQ(scan.StartPortScanCommand("192.0.2.9"), 0);
  ASSERT_EQ(told.stages.size(), 1u);
  EXPECT_EQ(told.stages[0].caption, "[192.0.2.9] をポートスキャン中...");
  EXPECT_EQ(told.stages[0].steps, 4);
  EXPECT_EQ(told.started, std::vector<std::string>{"192.0.2.9"});
  ASSERT_TRUE(test::PumpUntil([this] { return !told.ends.empty(); }));
  EXPECT_EQ(told.ends, std::vector<PortScanEnd>{PortScanEnd::Finished});
  EXPECT_EQ(told.steps, 4);
  EXPECT_EQ(told.progressEnded, 1);
  EXPECT_TRUE(told.refusals.empty());
  std::vector<PortScanRow>& rows = told.rows;
  ASSERT_EQ(rows.size(), 3u);
  std::sort(rows.begin(), rows.end(), [](const PortScanRow& a, const PortScanRow& b) { return a.port < b.port; });
  EXPECT_EQ(rows[0].port, 21);
  EXPECT_EQ(rows[0].serviceName, "ftp");
  EXPECT_EQ(rows[1].port, 80);
  EXPECT_EQ(rows[1].description, "World Wide Web HTTP");
  EXPECT_EQ(rows[1].received, "HTTP/1.0 200 OK\r\n");
  EXPECT_EQ(rows[2].port, 8080);
  EXPECT_EQ(rows[2].serviceName, "***");
  EXPECT_EQ(Cp932ToUtf8(rows[2].description), "このポート番号に対する情報がありません");
  EXPECT_FALSE(threads.PortScanExists());
}

TEST_F(PortScanTest, AbortEndsTheScanOnlyAfterTheBusyChecksReported) {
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
  scan.Abort();
  ASSERT_TRUE(test::PumpUntil([this] { return !told.ends.empty(); }));
  EXPECT_EQ(told.ends, std::vector<PortScanEnd>{PortScanEnd::Stopped});
  EXPECT_EQ(told.rowsAtEnd, 5u) << "the busy checks reported before the end";
  EXPECT_EQ(told.progressEnded, 1);
  EXPECT_FALSE(threads.PortScanExists());
}

// A port scan closed while its checks run stops and joins them before it goes: their results,
// queued for it, never reach it (under ASan, a use after free otherwise).
TEST_F(PortScanTest, AScanDestroyedWhileItsChecksRunStopsThemFirst) {
  std::atomic<int> busy{0};
  auto doomed = std::make_unique<CPortScan>(store, threads);
  doomed->SetCheckFunction([&busy](const TcpCheckRequest& r, const CRunFlag& run) {
    ++busy;
    while (run.load() != 0) std::this_thread::sleep_for(1ms);
    return std::optional<TcpCheckResult>(TcpCheckResult{.connected = 1, .resultClass = 1, .port = r.port});
  });
  int rows = 0;
  QObject::connect(doomed.get(), &CPortScan::RowFound, [&rows] { ++rows; });
  ASSERT_EQ(doomed->StartPortScanCommand("192.0.2.9"), 0);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (busy < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(busy, 3) << "the three checks never ran";
  const auto start = std::chrono::steady_clock::now();
  doomed.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_FALSE(threads.PortScanExists());
  FlushPostedCalls();
  EXPECT_EQ(rows, 0);
}

TEST_F(PortScanTest, ASecondScanWhileOneRunsIsRefused) {
  std::atomic<bool> release{false};
  scan.SetCheckFunction([&release](const TcpCheckRequest& r, const CRunFlag& run) {
    while (!release && run.load() != 0) std::this_thread::sleep_for(1ms);
    return std::optional<TcpCheckResult>(TcpCheckResult{.port = r.port});
  });
  ASSERT_EQ(scan.StartPortScanCommand("192.0.2.9"), 0);
  EXPECT_NE(scan.StartPortScanCommand("192.0.2.10"), 0);
  ASSERT_EQ(told.refusals.size(), 1u);
  EXPECT_EQ(told.refusals[0].reason, PortScanRefusal::Reason::ScanRunning);
  EXPECT_EQ(told.stages.size(), 1u);
  EXPECT_EQ(told.started, std::vector<std::string>{"192.0.2.9"});
  release = true;
  ASSERT_TRUE(test::PumpUntil([this] { return !told.ends.empty(); }));
}

}  // namespace
}  // namespace hw
