// The rows a watch leaves in the history, ended each way it can end, and the availability
// figure they give: a watch's end must close the watched time, or the node's last state runs on.
#include <gtest/gtest.h>

#include <memory>

#include "discovery/eventpump.h"
#include "discovery/fakenetwork.h"
#include "history/availability.h"
#include "history/eventrecording.h"
#include "historytemp.h"
#include "net/addresstext.h"
#include "watch/watchmode.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Kind = HistoryEvent::Kind;
constexpr int64_t kHour = 3600 * 1000;
const char kNode[] = "10.77.0.5";
const MacBytes kNodeMac = {2, 0x48, 0x57, 0x4c, 0, 5};

class WatchRowsTest : public test::HistoryDirTest {
 protected:
  void SetUp() override {
    test::App();
    // After the application: the writer's thread loads the database driver at once.
    writer = std::make_unique<CHistoryWriter>(DbPath(), 365);
    test::SelectFakeInterface(gds);
    Settings settings;
    settings.idleTime = 0;  // a cycle is the node's turn alone
    settings.offlineCnt = 2;
    gds.SetSettings(settings);
    SetFrameDevices(&net);
    threads.SetCaptureBody(net.Capture());
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = kNode;
    node->macAddress = MacToText(kNodeMac.data());
    node->watchEnabled = 1;
    store.AddNode(std::move(node));
    AttachHistory(*writer, watch);
    QObject::connect(&watch, &CWatchMode::Event, [this](const WatchEvent& e) { seen.push_back(e.kind); });
  }
  void TearDown() override {
    watch.Stop();
    SetFrameDevices(nullptr);
  }
  bool Seen(WatchEvent::Kind kind) {
    return test::PumpUntil([&] { return std::find(seen.begin(), seen.end(), kind) != seen.end(); }, 20s);
  }
  // The rows of the node and of the watch, committed.
  std::vector<HistoryEvent> Rows() {
    writer.reset();
    return ReadAll({.mac = MacToText(kNodeMac.data()), .withWatchRows = true});
  }

  CGlobalDataStorage gds;
  test::FakeNetwork net;
  CDataTree store;
  CThreadManager threads;
  std::unique_ptr<CHistoryWriter> writer;
  CNetworkScan scan{store, threads};
  CWatchMode watch{store, threads, scan, [](const TcpCheckRequest&, const CRunFlag&) {
                     return std::optional<TcpCheckResult>{};
                   }};
  std::vector<WatchEvent::Kind> seen;
};

// Up, then silent until the countdown declares it down, then switched off: the hour after the
// stop must not count, so the figure over the watch and over the watch and an hour are one.
TEST_F(WatchRowsTest, ASwitchedOffWatchClosesTheWatchedTime) {
  net.SetHost(kNode, {kNodeMac, {}});
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(Seen(WatchEvent::Kind::Up)) << "the node never came up";
  net.RemoveHost(kNode);
  ASSERT_TRUE(Seen(WatchEvent::Kind::Down)) << "the node never went down";
  watch.Stop();

  const std::vector<HistoryEvent> rows = Rows();
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(rows.back().kind, Kind::WatchStopped);
  const int64_t from = rows.front().timeMs, stopped = rows.back().timeMs;
  const std::optional<double> watched = UpShare(AvailabilityTimeline(rows, from, stopped), from, stopped);
  const std::optional<double> withHourAfter =
      UpShare(AvailabilityTimeline(rows, from, stopped + kHour), from, stopped + kHour);
  ASSERT_TRUE(watched && withHourAfter);
  EXPECT_GT(*watched, 0.0);
  EXPECT_DOUBLE_EQ(*withHourAfter, *watched);
}

// The interface cannot be opened: watch mode ends by itself, its start and stop recorded.
TEST_F(WatchRowsTest, AWatchWhoseInterfaceCannotBeOpenedEndsAndRecordsItsStop) {
  net.openFails = true;
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(Seen(WatchEvent::Kind::Stopped)) << "watch mode stayed on after the open failed";
  EXPECT_FALSE(watch.On());
  EXPECT_FALSE(threads.WatchExists());
  EXPECT_FALSE(threads.CaptureExists());
  std::vector<Kind> kinds;
  for (const HistoryEvent& row : Rows()) kinds.push_back(row.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::WatchStarted, Kind::WatchStopped}));
}

}  // namespace
}  // namespace hw
