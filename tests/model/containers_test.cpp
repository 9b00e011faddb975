#include "model/datatreet.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace hw {
namespace {

std::unique_ptr<CItemNode> Node(const char* ip, const char* mac = "") {
  auto node = std::make_unique<CItemNode>();
  node->ipAddress = ip;
  node->macAddress = mac;
  return node;
}

std::unique_ptr<CItemPScan> Service(int32_t port, const char* name) {
  auto service = std::make_unique<CItemPScan>();
  service->port = port;
  service->serviceName = name;
  return service;
}

TEST(Containers, EmptySnapshotAllocatesNothing) {
  CNodeTree nodes;
  std::vector<CItemNode*> snapshot = nodes.Snapshot();
  EXPECT_TRUE(snapshot.empty());
  EXPECT_EQ(snapshot.capacity(), 0u);
  EXPECT_EQ(nodes.FindByKey(""), nullptr);
  EXPECT_EQ(nodes.FindByMac(""), nullptr);
}

TEST(Containers, AddNumbersOnlyUnnumberedRecordsAndReturnsTheCount) {
  CDataTreeT<CItemIpSegment> segments;
  auto numbered = std::make_unique<CItemIpSegment>();
  numbered->sequence = 5;
  EXPECT_EQ(segments.Add(std::make_unique<CItemIpSegment>()), 1);
  EXPECT_EQ(segments.Add(std::move(numbered)), 2);
  EXPECT_EQ(segments.At(0)->sequence, 1);
  EXPECT_EQ(segments.At(1)->sequence, 5);
}

TEST(Containers, PurgeMarkedKeepsOrderAndSequence) {
  CNodeTree nodes;
  for (const char* ip : {"10.77.0.1", "10.77.0.2", "10.77.0.3", "10.77.0.4"}) nodes.Add(Node(ip));
  nodes.At(1)->removeMark = 1;
  EXPECT_EQ(nodes.PurgeMarked(), 1);
  ASSERT_EQ(nodes.Count(), 3);
  EXPECT_EQ(nodes.At(0)->ipAddress, "10.77.0.1");
  EXPECT_EQ(nodes.At(1)->ipAddress, "10.77.0.3");
  EXPECT_EQ(nodes.At(1)->sequence, 3);  // never renumbered
  nodes.At(0)->removeMark = 1;
  nodes.At(2)->removeMark = 1;
  EXPECT_EQ(nodes.PurgeMarked(), 2);
  ASSERT_EQ(nodes.Count(), 1);
  EXPECT_EQ(nodes.At(0)->ipAddress, "10.77.0.3");
  EXPECT_EQ(nodes.Add(Node("10.77.0.5")), 2);
  EXPECT_EQ(nodes.At(1)->sequence, 2);  // numbered by the count, not by the highest number
  nodes.DeleteAll();
  EXPECT_EQ(nodes.Count(), 0);
}

TEST(Containers, FindByKeyIsExactAndTheFirstMatchWins) {
  CNodeTree nodes;
  nodes.Add(Node("192.168.0.10", "first"));
  nodes.Add(Node("192.168.0.1", "second"));
  nodes.Add(Node("192.168.0.1", "third"));
  struct Case {
    const char* key;
    const char* mac;  // of the expected node, nullptr for none
  };
  const Case cases[] = {
      {"192.168.0.1", "second"}, {"192.168.0.10", "first"}, {"192.168.0", nullptr},
      {"192.168.0.1 ", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) {
    CItemNode* found = nodes.FindByKey(c.key);
    if (!c.mac) {
      EXPECT_EQ(found, nullptr) << c.key;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.key;
    EXPECT_EQ(found->macAddress, c.mac) << c.key;
  }
  EXPECT_EQ(nodes.FindByNumber(-1), nodes.At(0));  // nodes have no number of their own
}

TEST(Containers, MacLookupsCountAndCollectInContainerOrder) {
  CNodeTree nodes;
  nodes.Add(Node("10.77.0.1", "00:00:00:00:00:0A"));
  nodes.Add(Node("10.77.0.2", "00:00:00:00:00:0B"));
  nodes.Add(Node("10.77.0.3", "00:00:00:00:00:0A"));
  EXPECT_EQ(nodes.CountByMac("00:00:00:00:00:0A"), 2);
  std::vector<CItemNode*> same = nodes.CollectByMac("00:00:00:00:00:0A");
  ASSERT_EQ(same.size(), 2u);
  EXPECT_EQ(same[0], nodes.At(0));
  EXPECT_EQ(same[1], nodes.At(2));
  EXPECT_EQ(nodes.FindByMac("00:00:00:00:00:0A"), nodes.At(0));
  EXPECT_EQ(nodes.FindByMac("00:00:00:00:00:0a"), nullptr);  // exact bytes, no case folding
  EXPECT_EQ(nodes.CountByMac("00:00:00:00:00:0C"), 0);
  EXPECT_TRUE(nodes.CollectByMac("00:00:00:00:00:0C").empty());

  // A change of a node's MAC that the container is told of shows at once, in container order.
  nodes.At(1)->macAddress = "00:00:00:00:00:0A";
  nodes.KeysChanged(*nodes.At(1), "10.77.0.2", "00:00:00:00:00:0B");
  EXPECT_EQ(nodes.CountByMac("00:00:00:00:00:0A"), 3);
  EXPECT_EQ(nodes.CollectByMac("00:00:00:00:00:0A"),
            (std::vector<CItemNode*>{nodes.At(0), nodes.At(1), nodes.At(2)}));
  EXPECT_EQ(nodes.FindByMac("00:00:00:00:00:0B"), nullptr);
}

TEST(Containers, FindByNumberLooksServicesUpByPort) {
  CDataTreeT<CItemPScan> services;
  services.Add(Service(8080, "http-proxy"));
  services.Add(Service(80, "http"));
  services.Add(Service(80, "www"));
  ASSERT_NE(services.FindByNumber(80), nullptr);
  EXPECT_EQ(services.FindByNumber(80)->serviceName, "http");
  EXPECT_EQ(services.FindByNumber(81), nullptr);
  EXPECT_EQ(services.FindByNumber(-1), nullptr);
  EXPECT_EQ(services.FindByKey("www"), services.At(2));
}

// The index answers must be those of the linear first-match walk in container order. Random
// adds, purges, address moves and MAC changes over a few addresses and MACs, so that nodes
// share both; after every step each lookup is compared with the walk.
struct IndexCase {
  unsigned seed;
  int steps;
  int addresses;  // distinct address texts in play
  int macs;       // distinct MAC texts in play
};

class NodeIndex : public ::testing::TestWithParam<IndexCase> {
 protected:
  // The linear answers, from a snapshot.
  CItemNode* FirstWhere(bool byMac, const std::string& text) const {
    for (CItemNode* n : nodes.Snapshot())
      if (text == (byMac ? n->macAddress : n->ipAddress)) return n;
    return nullptr;
  }
  std::vector<CItemNode*> AllWithMac(const std::string& mac) const {
    std::vector<CItemNode*> out;
    for (CItemNode* n : nodes.Snapshot())
      if (mac == n->macAddress) out.push_back(n);
    return out;
  }

  void ExpectIndexMatchesWalk(int step) const {
    for (const std::string& ip : ips)
      ASSERT_EQ(nodes.FindByKey(ip.c_str()), FirstWhere(false, ip)) << "step " << step << " ip " << ip;
    for (const std::string& mac : macs) {
      std::vector<CItemNode*> all = AllWithMac(mac);
      ASSERT_EQ(nodes.FindByMac(mac.c_str()), FirstWhere(true, mac)) << "step " << step << " mac " << mac;
      ASSERT_EQ(nodes.CountByMac(mac.c_str()), static_cast<int32_t>(all.size())) << "step " << step;
      ASSERT_EQ(nodes.CollectByMac(mac.c_str()), all) << "step " << step << " mac " << mac;
    }
    for (CItemNode* n : nodes.Snapshot()) ASSERT_EQ(nodes.FindById(n->recordId), n) << "step " << step;
    for (RecordId id : removed) ASSERT_EQ(nodes.FindById(id), nullptr) << "step " << step;
  }

  CNodeTree nodes;
  std::vector<std::string> ips, macs;
  std::vector<RecordId> removed;
};

TEST_P(NodeIndex, AnswersAsTheLinearWalkDoes) {
  const IndexCase& c = GetParam();
  std::mt19937 random(c.seed);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  ips.push_back("");  // a node without address text is a node too
  for (int i = 1; i < c.addresses; ++i) ips.push_back("10.77.0." + std::to_string(i));
  ips.push_back("10.77.0.1 ");  // never stored: found by neither
  macs.push_back("");
  for (int i = 1; i < c.macs; ++i) macs.push_back("02:00:00:00:00:0" + std::to_string(i));

  for (int step = 0; step < c.steps; ++step) {
    const int count = nodes.Count();
    switch (count == 0 ? 0 : pick(10)) {
      case 0: case 1: case 2: case 3:  // add
        nodes.Add(Node(ips[pick(c.addresses)].c_str(), macs[pick(c.macs)].c_str()));
        break;
      case 4: case 5: {  // a DHCP move
        CItemNode* node = nodes.At(pick(count));
        nodes.SetAddress(*node, ips[pick(c.addresses)]);
        break;
      }
      case 6: {  // both texts changed at once, then reported
        CItemNode* node = nodes.At(pick(count));
        std::string oldIp(node->ipAddress), oldMac(node->macAddress);
        node->ipAddress = ips[pick(c.addresses)];
        node->macAddress = macs[pick(c.macs)];
        nodes.KeysChanged(*node, oldIp, oldMac);
        break;
      }
      case 7: case 8: {  // remove a few
        for (int k = pick(3) + 1; k > 0; --k) {
          CItemNode* node = nodes.At(pick(count));
          if (!node->removeMark) removed.push_back(node->recordId);
          node->removeMark = 1;
        }
        nodes.PurgeMarked();
        break;
      }
      default:  // a rare clear-out
        if (pick(8) == 0) {
          for (CItemNode* n : nodes.Snapshot()) removed.push_back(n->recordId);
          nodes.DeleteAll();
        }
    }
    ExpectIndexMatchesWalk(step);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    RandomSequences, NodeIndex,
    ::testing::Values(IndexCase{1, 400, 3, 2}, IndexCase{2, 400, 6, 4}, IndexCase{3, 800, 12, 3},
                      IndexCase{4, 800, 4, 9}, IndexCase{5, 1500, 20, 20}),
    [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace hw
