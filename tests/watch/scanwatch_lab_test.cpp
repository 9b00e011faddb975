// A scan beside watch mode on the live path, inside the namespace lab: both reply processors
// see every real ARP reply, and the scan still counts and names every host it found.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <string>

#include "core/outputlog.h"
#include "discovery/eventpump.h"
#include "labfixture.h"
#include "watch/watchmode.h"
#include "watchlab.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using lab::Hosts;

constexpr int kHosts = 28;
constexpr int kNetbios = 4;          // hosts 1 and 2 are watched, 3 and 4 are found by each scan
constexpr int kWatched[] = {1, 2};
constexpr int kScans = 3;

class LabScanBesideWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InitialiseWatchLab(gds, dir, 300);
    Settings s = gds.GetSettings();
    s.idleTime = 1;
    s.arpDelay = 5;
    gds.SetSettings(s);
    SetOutputSink([this](const std::string& text) { log += text; });
    QObject::connect(&scan, &CNetworkScan::Event, [this](const ScanEvent& e) { scanEvents.push_back(e); });
    QObject::connect(&watch, &CWatchMode::Event, [this](const WatchEvent& e) { ++watchEvents[e.kind]; });
  }
  void TearDown() override {
    watch.Stop();
    SetOutputSink({});
  }
  void RemoveFoundNodes() {
    std::vector<RecordId> found;
    for (const CItemNode* node : store.nodes.Snapshot())
      if (node->watchEnabled != 1) found.push_back(node->recordId);
    store.RemoveNodes(found);
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CWatchMode watch{store, threads, scan};
  std::vector<ScanEvent> scanEvents;
  std::map<WatchEvent::Kind, int> watchEvents;
  std::string log;
};

TEST_F(LabScanBesideWatch, EachScanCountsAndNamesEveryHostItFinds) {
  for (int host : kWatched) store.AddNode(test::WatchedNode(Hosts().at(host), {}));
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(test::PumpUntil([&] { return watchEvents[WatchEvent::Kind::Up] == 2; }, 30s));
  // Every lab host but the two watched ones, and the scanner itself.
  const int expected = static_cast<int>(Hosts().size()) - 2;
  for (int run = 1; run <= kScans; ++run) {
    RemoveFoundNodes();
    scanEvents.clear();
    ASSERT_EQ(scan.StartScanCommand(), 0) << "scan " << run;
    // A sweep of 254 addresses 5 ms apart, then 26 names 50 ms apart: about three seconds.
    ASSERT_TRUE(test::PumpUntil([&] { return !scanEvents.empty() && scanEvents.back().finished; }, 60s))
        << "scan " << run;
    EXPECT_EQ(scan.NewNodeCount(), expected) << "scan " << run;
    EXPECT_FALSE(scanEvents.back().stoppedEarly) << "scan " << run;
    EXPECT_EQ(scanEvents.back().message, std::to_string(expected) + " 件の新規ノードを検出しました")
        << "scan " << run;
    for (int host = 3; host <= kNetbios; ++host) {
      const lab::LabHost& h = Hosts().at(host);
      const CItemNode* node = store.nodes.FindByKey(h.ip.c_str());
      ASSERT_NE(node, nullptr) << "scan " << run << " " << h.ip;
      EXPECT_EQ(node->computerName, h.netbiosName) << "scan " << run << " " << h.ip;
    }
  }
  EXPECT_EQ(watchEvents[WatchEvent::Kind::New], 0) << "the scans' new nodes are not the watch's";
  EXPECT_EQ(watchEvents[WatchEvent::Kind::Down], 0);
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .netbios = hw::kNetbios});
}
