#include "discovery/replyrecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "support/storeannouncements.h"

namespace hw {
namespace {

struct KnownNode {
  std::string ip, mac, name;
  bool dhcp = false;
};

struct ReplyCase {
  const char* what;
  std::vector<KnownNode> known;
  std::string ip, mac;
  // Expected:
  size_t up;
  std::vector<std::string> addressesAfter;  // of the known nodes, in order
  std::vector<std::string> log;             // detail lines of the DHCP moves
  bool newNode;
  int nodesAfter;
};

const char kMacA[] = "02:48:57:4C:00:05";
const char kMacB[] = "02:48:57:4C:00:06";

class ReplyRecording : public ::testing::TestWithParam<ReplyCase> {
 protected:
  void SetUp() override {
    SetOutputSink([this](const std::string& text) { log += text; });
  }
  void TearDown() override { SetOutputSink({}); }
  CGlobalDataStorage gds;
  CDataTree store;
  test::StoreAnnouncements heard{store};
  std::string log;
};

TEST_P(ReplyRecording, FollowsTheMacRule) {
  const ReplyCase& c = GetParam();
  std::vector<CItemNode*> known;
  for (const KnownNode& k : c.known) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = k.ip;
    node->macAddress = k.mac;
    node->computerName = k.name;
    node->dhcpAssigned = k.dhcp;
    known.push_back(store.AddNode(std::move(node)));
  }
  heard.Clear();

  ScanReplyRecord record = RecordScanReply(store, c.ip, c.mac, /*watching=*/false);

  EXPECT_EQ(record.up.size(), c.up) << c.what;
  const size_t adopted = c.nodesAfter - c.known.size();
  EXPECT_EQ(heard.states.size(), c.up + record.moved.size() + adopted) << c.what;
  for (const auto& [node, state] : heard.states) EXPECT_EQ(state, WatchStatus::Up) << c.what;
  // The node keeps the state its row shows, so a later fill of the list shows it too.
  for (const CItemNode* node : record.up) EXPECT_EQ(NodeWatchStatus(*node), WatchStatus::Up) << c.what;
  for (const MovedNode& moved : record.moved) EXPECT_EQ(NodeWatchStatus(*moved.node), WatchStatus::Up) << c.what;
  for (size_t i = 0; i < known.size(); ++i)
    EXPECT_EQ(known[i]->ipAddress, c.addressesAfter[i]) << c.what;
  EXPECT_EQ(record.moved.size(), c.log.size()) << c.what;
  // The rows to redraw: the nodes that answered or moved, none other.
  std::set<RecordId> touched;
  for (const CItemNode* node : record.up) touched.insert(node->recordId);
  for (const MovedNode& moved : record.moved) touched.insert(moved.node->recordId);
  const std::vector<RecordId> changed = heard.Ids("node changed");
  EXPECT_EQ(std::set<RecordId>(changed.begin(), changed.end()), touched) << c.what;
  std::string expectedLog;
  for (const std::string& line : c.log)
    expectedLog += "DHCPノードのIPアドレスが変更されました。\r\n  " + line + "\r\n";
  EXPECT_EQ(log, expectedLog) << c.what;
  EXPECT_EQ(record.newNode != nullptr, c.newNode) << c.what;
  EXPECT_EQ(store.newNodes.Count(), c.newNode ? 1 : 0) << c.what;
  EXPECT_EQ(store.nodes.Count(), c.nodesAfter) << c.what;
  if (c.newNode) {
    EXPECT_EQ(record.newNode->ipAddress, c.ip) << c.what;
    EXPECT_EQ(record.newNode->macAddress, c.mac) << c.what;
    EXPECT_EQ(record.newNode->sequence, 1) << c.what;
    EXPECT_EQ(heard.Ids("new node added"), std::vector<RecordId>{record.newNode->recordId}) << c.what;
    CItemNode* adopted = store.nodes.FindByKey(c.ip.c_str());
    ASSERT_NE(adopted, nullptr) << c.what;
    if (c.nodesAfter > static_cast<int>(c.known.size())) {
      EXPECT_EQ(adopted->macAddress, c.mac) << c.what;
      EXPECT_EQ(heard.Ids("node added"), std::vector<RecordId>{adopted->recordId}) << c.what;
      EXPECT_EQ(heard.states.back(), std::make_pair(adopted->recordId, WatchStatus::Up)) << c.what;
    }
  } else {
    EXPECT_TRUE(heard.Ids("new node added").empty()) << c.what;
  }
}

// A running watch keeps the states of the nodes it watches (it tells of their returns itself);
// a node it does not watch is marked up as outside a watch.
TEST_F(ReplyRecording, DuringAWatchTheWatchedNodesKeepTheWatchsState) {
  struct Case {
    const char* what;
    uint8_t watched;
    NodeState stateBefore;
    bool dhcpMove;
    WatchStatus shown;
  } cases[] = {{"watched and down", 1, NodeState::Down, false, WatchStatus::Down},
               {"watched, not yet seen", 1, NodeState::Unknown, false, WatchStatus::Unknown},
               {"watched DHCP node moved", 1, NodeState::Down, true, WatchStatus::Down},
               {"not watched", 0, NodeState::Unknown, false, WatchStatus::Up},
               {"not watched DHCP node moved", 0, NodeState::Unknown, true, WatchStatus::Up}};
  for (const Case& c : cases) {
    CDataTree fresh;
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = "10.77.0.5";
    node->macAddress = kMacA;
    node->watchEnabled = c.watched;
    node->watchState = c.stateBefore;
    node->dhcpAssigned = c.dhcpMove;
    CItemNode* known = fresh.AddNode(std::move(node));
    test::StoreAnnouncements freshHeard(fresh);
    RecordScanReply(fresh, c.dhcpMove ? "10.77.0.9" : "10.77.0.5", kMacA, /*watching=*/true);
    EXPECT_EQ(NodeWatchStatus(*known), c.shown) << c.what;
    ASSERT_EQ(freshHeard.states.size(), 1u) << c.what;
    EXPECT_EQ(freshHeard.states.front().second, c.shown) << c.what << ": the row shows the node's state";
  }
}

// An IPv6 address joins every node with its MAC, once; a MAC no node has becomes a node of
// its own with an empty IPv4 address, and a second such MAC another.
TEST(Ipv6Recording, JoinedByMacOrANodeOfItsOwn) {
  struct Heard {
    std::string mac, address;
    Ipv6Recorded expected;
  };
  struct Case {
    const char* what;
    std::vector<KnownNode> known;
    std::vector<Heard> heard;
    // Expected: each node's IPv4 address, MAC and IPv6 addresses, in store order.
    std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> after;
  } cases[] = {
      {"known MAC", {{"10.77.0.5", kMacA, "PC5"}},
       {{kMacA, "fe80::5", Ipv6Recorded::Added}, {kMacA, "fd77::5", Ipv6Recorded::Added}},
       {{"10.77.0.5", kMacA, {"fe80::5", "fd77::5"}}}},
      {"heard twice", {{"10.77.0.5", kMacA, "PC5"}},
       {{kMacA, "fe80::5", Ipv6Recorded::Added}, {kMacA, "fe80::5", Ipv6Recorded::Known}},
       {{"10.77.0.5", kMacA, {"fe80::5"}}}},
      {"two nodes with the MAC", {{"10.77.0.5", kMacA, "PC5"}, {"10.77.0.6", kMacA, "PC6"}},
       {{kMacA, "fe80::5", Ipv6Recorded::Added}},
       {{"10.77.0.5", kMacA, {"fe80::5"}}, {"10.77.0.6", kMacA, {"fe80::5"}}}},
      {"MACs without IPv4 nodes", {{"10.77.0.5", kMacA, "PC5"}},
       {{kMacB, "fe80::6", Ipv6Recorded::NewNode}, {"02:48:57:4C:00:07", "fe80::7", Ipv6Recorded::NewNode},
        {kMacB, "fd77::6", Ipv6Recorded::Added}, {kMacB, "fd77::6", Ipv6Recorded::Known}},
       {{"10.77.0.5", kMacA, {}}, {"", kMacB, {"fe80::6", "fd77::6"}}, {"", "02:48:57:4C:00:07", {"fe80::7"}}}},
  };
  for (const Case& c : cases) {
    CDataTree store;
    for (const KnownNode& k : c.known) {
      auto node = std::make_unique<CItemNode>();
      node->ipAddress = k.ip;
      node->macAddress = k.mac;
      node->computerName = k.name;
      store.AddNode(std::move(node));
    }
    test::StoreAnnouncements heard(store);
    for (const Heard& h : c.heard) EXPECT_EQ(RecordIpv6Neighbour(store, h.mac, h.address), h.expected) << c.what;
    const std::vector<CItemNode*> nodes = store.nodes.Snapshot();
    ASSERT_EQ(nodes.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < nodes.size(); ++i)
      EXPECT_EQ(std::make_tuple(nodes[i]->ipAddress, nodes[i]->macAddress, nodes[i]->ipv6Addresses), c.after[i])
          << c.what << ", node " << i;
    EXPECT_EQ(heard.Ids("node added").size(), c.after.size() - c.known.size()) << c.what;
  }
}

// A host's IPv6 answers may come before its ARP reply: the reply gives their node its address
// (as a new node all the same, so it is counted and asked its names), with no second node.
TEST(Ipv6Recording, AnArpReplyAfterwardsGivesTheIpv6OnlyNodeItsAddress) {
  CDataTree store;
  ASSERT_EQ(RecordIpv6Neighbour(store, kMacB, "fe80::6"), Ipv6Recorded::NewNode);
  store.nodes.Snapshot().front()->dhcpAssigned = 1;  // nothing to move from all the same
  const ScanReplyRecord record = RecordScanReply(store, "10.77.0.6", kMacB, false);
  EXPECT_NE(record.newNode, nullptr);
  EXPECT_TRUE(record.moved.empty());
  const std::vector<CItemNode*> nodes = store.nodes.Snapshot();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]->ipAddress, "10.77.0.6");
  EXPECT_EQ(nodes[0]->ipv6Addresses, std::vector<std::string>{"fe80::6"});
  EXPECT_EQ(nodes[0]->watchState, NodeState::Up);
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.6"), nodes[0]);
}

TEST(Ipv6Recording, ANodeKeepsABoundedNumberOfAddresses) {
  CDataTree store;
  auto node = std::make_unique<CItemNode>();
  node->ipAddress = "10.77.0.5";
  node->macAddress = kMacA;
  CItemNode* known = store.AddNode(std::move(node));
  for (size_t i = 0; i < kMaxIpv6Addresses + 5; ++i)
    RecordIpv6Neighbour(store, kMacA, "fd77::" + std::to_string(i + 1));
  EXPECT_EQ(known->ipv6Addresses.size(), kMaxIpv6Addresses);
  EXPECT_EQ(known->ipv6Addresses.back(), "fd77::" + std::to_string(kMaxIpv6Addresses));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyRecording,
    ::testing::Values(
        ReplyCase{"known node at its address", {{"10.77.0.5", kMacA, "PC5"}},
                  "10.77.0.5", kMacA, 1, {"10.77.0.5"}, {}, false, 1},
        ReplyCase{"two nodes with the same MAC and address",
                  {{"10.77.0.5", kMacA, "PC5"}, {"10.77.0.5", kMacA, "PC5b"}},
                  "10.77.0.5", kMacA, 2, {"10.77.0.5", "10.77.0.5"}, {}, false, 2},
        ReplyCase{"DHCP node moved", {{"10.77.0.5", kMacA, "PC5", true}},
                  "10.77.0.9", kMacA, 0, {"10.77.0.9"},
                  {"PC5(02:48:57:4C:00:05) のIPが 10.77.0.5 から 10.77.0.9 へ変更されました！"},
                  false, 1},
        ReplyCase{"DHCP node with a Japanese name", {{"10.77.0.5", kMacA, "テスト", true}},
                  "10.77.0.9", kMacA, 0, {"10.77.0.9"},
                  {"テスト(02:48:57:4C:00:05) のIPが 10.77.0.5 から 10.77.0.9 へ変更されました！"},
                  false, 1},
        ReplyCase{"DHCP and fixed node share a MAC, reply from a third address",
                  {{"10.77.0.5", kMacA, "DYN", true}, {"10.77.0.6", kMacA, "FIX"}},
                  "10.77.0.7", kMacA, 0, {"10.77.0.7", "10.77.0.6"},
                  {"DYN(02:48:57:4C:00:05) のIPが 10.77.0.5 から 10.77.0.7 へ変更されました！"},
                  true, 2},
        ReplyCase{"fixed node answering elsewhere", {{"10.77.0.6", kMacA, "FIX"}},
                  "10.77.0.7", kMacA, 0, {"10.77.0.6"}, {}, true, 2},
        ReplyCase{"unknown MAC", {{"10.77.0.5", kMacA, "PC5"}},
                  "10.77.0.8", kMacB, 0, {"10.77.0.5"}, {}, true, 2},
        ReplyCase{"unknown MAC at a known node's address", {{"10.77.0.5", kMacA, "PC5"}},
                  "10.77.0.5", kMacB, 0, {"10.77.0.5"}, {}, true, 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace hw
