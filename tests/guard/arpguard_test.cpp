#include "guard/arpguard.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/result.h"
#include "discovery/eventpump.h"
#include "discovery/fakenetwork.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Kind = GuardEvent::Kind;

using test::HostMac;
std::string HostMacText(int i) { return MacToText(HostMac(i).data()); }
ArpSender Heard(const std::string& ip, int host) {
  ArpSender s{{}, HostMac(host)};
  TextToAddr(ip, s.address.data());
  return s;
}

class ArpGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    test::SelectFakeInterface(gds);
    SetFrameDevices(&net);
    threads.SetCaptureBody(net.Capture());
    // New nodes' names are asked of the fake network only.
    scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 20, .tailMs = 5,
                              .pacing = std::chrono::milliseconds(1)});
    guard.SetSelf({.address = "10.77.0.1", .mac = MacToText(test::kScannerMac.data()), .gateway = "10.77.0.9"});
    QObject::connect(&guard, &CArpGuard::Event, [this](const GuardEvent& e) { events.push_back(e); });
    QObject::connect(&guard, &CArpGuard::AlarmChanged, [this](RecordId id) { changed.push_back(id); });
  }
  void TearDown() override {
    guard.Stop();
    test::PumpUntil([this] { return !threads.NameQueryExists(); }, 10s);
    SetFrameDevices(nullptr);
  }
  CItemNode* AddNode(const std::string& ip, int host, bool dhcp = false) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = ip;
    node->macAddress = HostMacText(host);
    node->dhcpAssigned = dhcp ? 1 : 0;
    return store.AddNode(std::move(node));
  }
  int Count(Kind kind) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const GuardEvent& e) { return e.kind == kind; }));
  }

  CGlobalDataStorage gds;
  test::FakeNetwork net;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CArpGuard guard{store, threads, scan};
  std::vector<GuardEvent> events;
  std::vector<RecordId> changed;
};

TEST_F(ArpGuardTest, HeardSendersKeepTheInventoryCurrent) {
  CItemNode* fixed = AddNode("10.77.0.5", 5);
  CItemNode* roaming = AddNode("10.77.0.6", 6, /*dhcp=*/true);

  guard.Hear(Heard("10.77.0.5", 5));
  EXPECT_TRUE(events.empty());
  EXPECT_GT(fixed->lastArpReply, 0) << "a known node's last-seen time";

  guard.Hear(Heard("10.77.0.8", 8));
  ASSERT_EQ(Count(Kind::New), 1);
  EXPECT_EQ(events.back().address, "10.77.0.8");
  EXPECT_EQ(store.newNodes.Count(), 1);
  ASSERT_NE(store.nodes.FindByKey("10.77.0.8"), nullptr);
  guard.Hear(Heard("10.77.0.8", 8));
  EXPECT_EQ(Count(Kind::New), 1) << "listed once";

  guard.Hear(Heard("10.77.0.20", 6));
  ASSERT_EQ(Count(Kind::Moved), 1);
  EXPECT_EQ(events.back().oldAddress, "10.77.0.6");
  EXPECT_EQ(roaming->ipAddress, "10.77.0.20");
  EXPECT_EQ(Count(Kind::Alarm), 0) << "a DHCP node's move is no alarm";
}

TEST_F(ArpGuardTest, AnAlarmStaysOnItsNodeUntilAcknowledged) {
  CItemNode* fixed = AddNode("10.77.0.5", 5);
  const RecordId id = fixed->recordId;
  guard.Hear(Heard("10.77.0.5", 7));
  ASSERT_EQ(Count(Kind::Alarm), 1);
  const GuardAlarm& raised = events.back().alarm;
  EXPECT_EQ(raised.kind, GuardAlarmKind::AddressTakenOver);
  EXPECT_EQ(raised.mac, HostMacText(7));
  EXPECT_EQ(raised.otherMac, HostMacText(5));
  EXPECT_EQ(fixed->macAddress, HostMacText(5)) << "the node keeps its MAC";
  ASSERT_NE(guard.OpenAlarm(id), nullptr);
  EXPECT_EQ(guard.AlarmedNodes(), std::vector<RecordId>{id});
  EXPECT_EQ(changed, std::vector<RecordId>{id});

  guard.Acknowledge(id);
  EXPECT_EQ(guard.OpenAlarm(id), nullptr);
  EXPECT_TRUE(guard.AlarmedNodes().empty());
  EXPECT_EQ(changed.size(), 2u);

  // A removed node takes its alarm with it.
  guard.Hear(Heard("10.77.0.5", 7));  // held back: same pair within the minute
  guard.Hear(Heard("10.77.0.9", 5));
  guard.Hear(Heard("10.77.0.9", 9));  // the gateway's address, claimed by another MAC
  ASSERT_EQ(Count(Kind::Alarm), 2);
  EXPECT_TRUE(events.back().alarm.urgent);
  const CItemNode* gateway = store.nodes.FindByKey("10.77.0.9");
  ASSERT_NE(gateway, nullptr);
  const RecordId gatewayId = gateway->recordId;
  ASSERT_NE(guard.OpenAlarm(gatewayId), nullptr);
  store.RemoveNodes({gatewayId});
  EXPECT_EQ(guard.OpenAlarm(gatewayId), nullptr);
}

TEST_F(ArpGuardTest, ListensToTheCapture) {
  AddNode("10.77.0.5", 5);
  ASSERT_EQ(guard.Start(), 0);
  ASSERT_TRUE(test::PumpUntil([this] { return Count(Kind::Started) == 1; }, 10s));
  const uint8_t broadcast[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  const uint8_t any[4] = {10, 77, 0, 1};
  // A request is heard as well as a reply; the scanner's own frames are not.
  std::vector<uint8_t> request = test::FakeNetwork::ArpReplyFrame(HostMac(3), "10.77.0.3", broadcast, any);
  request[21] = 1;
  net.Inject(request);
  net.Inject(test::FakeNetwork::ArpReplyFrame(test::kScannerMac, "10.77.0.1", broadcast, any));
  net.Inject(test::FakeNetwork::ArpReplyFrame(HostMac(7), "10.77.0.5", broadcast, any));
  ASSERT_TRUE(test::PumpUntil([this] { return Count(Kind::Alarm) == 1; }, 10s));
  // The claimer is listed as well, as the watch lists it.
  EXPECT_EQ(Count(Kind::New), 2);
  EXPECT_EQ(events[1].address, "10.77.0.3");
  EXPECT_EQ(guard.FramesHeard(), 3u);
  guard.Stop();
  EXPECT_FALSE(threads.GuardExists());
  EXPECT_FALSE(threads.CaptureExists());
  EXPECT_EQ(events.back().kind, Kind::Stopped);
}

TEST_F(ArpGuardTest, IPv6RepliesHeardAddTheirAddressesJoinedByMac) {
  AddNode("10.77.0.5", 5);
  ASSERT_EQ(guard.Start(), 0);
  ASSERT_TRUE(test::PumpUntil([this] { return Count(Kind::Started) == 1; }, 10s));
  for (int i = 0; i < 2; ++i) net.Inject(test::FakeNetwork::EchoReplyFrame(HostMac(5), "fe80::5"));
  net.Inject(test::FakeNetwork::EchoReplyFrame(HostMac(11), "fd77::b"));
  ASSERT_TRUE(test::PumpUntil([this] { return Count(Kind::Ipv6Found) == 2; }, 10s));
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.5")->ipv6Addresses, std::vector<std::string>{"fe80::5"});
  const std::vector<CItemNode*> v6only = store.nodes.CollectByMac(HostMacText(11).c_str());
  ASSERT_EQ(v6only.size(), 1u);
  EXPECT_EQ(v6only[0]->ipAddress, "");
  EXPECT_EQ(v6only[0]->ipv6Addresses, std::vector<std::string>{"fd77::b"});
  EXPECT_EQ(guard.FramesHeard(), 0u) << "ARP frames only";
}

TEST_F(ArpGuardTest, ACaptureThatCannotOpenEndsTheGuard) {
  threads.SetCaptureBody([](RunFlag&, const std::string&, CConsumerTable& consumers) {
    consumers.SetCaptureState(CConsumerTable::CaptureState::Stopped);
    return rc::CaptureOpenFailed;
  });
  ASSERT_EQ(guard.Start(), 0);
  ASSERT_TRUE(test::PumpUntil([this] { return Count(Kind::Stopped) == 1; }, 10s));
  EXPECT_FALSE(guard.Running());
  EXPECT_EQ(guard.Failure(), rc::CaptureOpenFailed);
  EXPECT_EQ(Count(Kind::Started), 0);
  EXPECT_FALSE(threads.GuardExists());
  EXPECT_FALSE(threads.CaptureExists());

  // Without a selected interface nothing starts.
  gds.SelectPair(-1);
  EXPECT_NE(guard.Start(), 0);
  EXPECT_FALSE(guard.Running());
}

}  // namespace
}  // namespace hw
