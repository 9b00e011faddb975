#include "metrics/metricscollector.h"

#include <gtest/gtest.h>

#include <thread>

#include "eventsources.h"

namespace hw {
namespace {

std::unique_ptr<CItemNode> Node(const char* ip, const char* mac, uint8_t watched, NodeState state,
                                std::vector<std::pair<uint16_t, ItemState>> items = {}) {
  auto n = std::make_unique<CItemNode>();
  n->ipAddress = ip;
  n->macAddress = mac;
  n->watchEnabled = watched;
  n->watchState = state;
  n->ResizeWatchItems(static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    n->watchItems[i].port = items[i].first;
    n->watchItems[i].state = items[i].second;
  }
  return n;
}

TEST(MetricsCollectorTest, WatchedNodesTheirEnabledServicesAndTheStateCounts) {
  CDataTree store;
  auto ftp = std::make_unique<CItemPScan>();
  ftp->port = 21;
  ftp->serviceName = "ftp";
  std::vector<std::unique_ptr<CItemPScan>> services;
  services.push_back(std::move(ftp));
  store.AddServices(std::move(services));

  auto up = Node("10.77.0.2", "02:00:00:00:00:02", 1, NodeState::Up, {{21, ItemState::Ok}, {80, ItemState::Refused}, {23, ItemState::Ok}});
  up->watchItems[2].enabled = 0;
  up->computerName = "PC2";
  up->hostName = "pc2.lan";
  up->lastArpReply = 1700000000;
  store.AddNode(std::move(up));
  auto named = Node("10.77.0.3", "02:00:00:00:00:03", 1, NodeState::Down);
  named->hostName = "printer.lan";
  store.AddNode(std::move(named));
  store.AddNode(Node("10.77.0.4", "02:00:00:00:00:04", 0, NodeState::Up, {{21, ItemState::Ok}}));
  store.AddNode(Node("10.77.0.5", "02:00:00:00:00:05", 1, NodeState::Unknown));

  MetricsCounters counters;
  counters.cycles = 7;
  const MetricsSnapshot s = CollectMetrics(store, counters);
  EXPECT_FALSE(s.version.empty());
  EXPECT_EQ(s.counters.cycles, 7u);
  ASSERT_EQ(s.nodes.size(), 3u);  // the unwatched node is left out
  EXPECT_EQ(s.nodes[0].name, "PC2");  // the computer name before the host name
  EXPECT_TRUE(s.nodes[0].up);
  EXPECT_EQ(s.nodes[0].lastSeen, 1700000000);
  EXPECT_EQ(s.nodes[1].name, "printer.lan");
  EXPECT_FALSE(s.nodes[1].up);
  EXPECT_FALSE(s.nodes[2].up);  // not heard since the start
  ASSERT_EQ(s.services.size(), 2u);  // the disabled item is left out
  EXPECT_EQ(s.services[0].service, "ftp");
  EXPECT_TRUE(s.services[0].up);
  EXPECT_EQ(s.services[1].port, 80);
  EXPECT_EQ(s.services[1].service, "");
  EXPECT_FALSE(s.services[1].up);
  // unknown, up, down, service stopped: the node with a refused service counts as stopped.
  EXPECT_EQ(s.nodesByState, (std::array<uint64_t, 4>{1, 0, 1, 1}));
}

TEST(MetricsCollectorTest, CountsNewNodesMovesCyclesAndTheCycleTime) {
  test::EventSources sources;
  CWatchMode& watch = sources.watch;
  CNetworkScan& scan = sources.scan;
  CMetricsCounter counter;
  counter.Count(watch);
  counter.Count(scan);
  using K = WatchEvent::Kind;
  emit watch.Event({.kind = K::CycleDone});  // before a start: counted, but no time yet
  EXPECT_EQ(counter.Counters().cycles, 1u);
  EXPECT_FALSE(counter.Counters().cycleSeconds);
  emit watch.Event({.kind = K::Started});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (K kind : {K::New, K::New, K::Moved, K::Up, K::Down, K::NodeChanged, K::CycleDone})
    emit watch.Event({.kind = kind, .address = "10.77.0.2", .mac = "02:00:00:00:00:02"});
  emit scan.Event({.kind = ScanEvent::Kind::New, .address = "10.77.0.9"});
  emit scan.Event({.kind = ScanEvent::Kind::SweepDone, .finished = true});
  const MetricsCounters& c = counter.Counters();
  EXPECT_EQ(c.newNodes, 3u);
  EXPECT_EQ(c.moves, 1u);
  EXPECT_EQ(c.scans, 1u);
  EXPECT_EQ(c.cycles, 2u);
  ASSERT_TRUE(c.cycleSeconds);
  EXPECT_GE(*c.cycleSeconds, 0.05);
  EXPECT_LT(*c.cycleSeconds, 5.0);
  EXPECT_FALSE(c.guard);
}

TEST(MetricsCollectorTest, GuardAlarmsByKindFromZeroOnceTheGuardSpeaks) {
  test::EventSources sources;
  CArpGuard& guard = sources.guard;
  CMetricsCounter counter;
  counter.Count(guard);
  emit guard.Event({.kind = GuardEvent::Kind::Started});
  GuardEvent alarm{.kind = GuardEvent::Kind::Alarm};
  alarm.alarm.kind = GuardAlarmKind::GatewayClaimed;
  emit guard.Event(alarm);
  emit guard.Event(alarm);
  const MetricsCounters& c = counter.Counters();
  EXPECT_TRUE(c.guard);
  const std::map<std::string, uint64_t> expected = {{"address-taken-over", 0}, {"flip-flop", 0}, {"gateway-claimed", 2},
                                                    {"own-address-claimed", 0}, {"many-addresses", 0}};
  EXPECT_EQ(c.alarms, expected);
}

}  // namespace
}  // namespace hw
