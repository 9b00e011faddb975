#include "model/datatreet.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

std::unique_ptr<CItemNode> Node(const char* ip, const char* mac = "") {
  auto node = std::make_unique<CItemNode>();
  CopyText(node->ipAddress, ip);
  CopyText(node->macAddress, mac);
  return node;
}

std::unique_ptr<CItemPScan> Service(int32_t port, const char* name) {
  auto service = std::make_unique<CItemPScan>();
  service->port = port;
  CopyText(service->serviceName, name);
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
  EXPECT_STREQ(nodes.At(0)->ipAddress, "10.77.0.1");
  EXPECT_STREQ(nodes.At(1)->ipAddress, "10.77.0.3");
  EXPECT_EQ(nodes.At(1)->sequence, 3);  // never renumbered
  nodes.At(0)->removeMark = 1;
  nodes.At(2)->removeMark = 1;
  EXPECT_EQ(nodes.PurgeMarked(), 2);
  ASSERT_EQ(nodes.Count(), 1);
  EXPECT_STREQ(nodes.At(0)->ipAddress, "10.77.0.3");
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
    EXPECT_STREQ(found->macAddress, c.mac) << c.key;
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
  CopyText(nodes.At(1)->macAddress, "00:00:00:00:00:0A");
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
  EXPECT_STREQ(services.FindByNumber(80)->serviceName, "http");
  EXPECT_EQ(services.FindByNumber(81), nullptr);
  EXPECT_EQ(services.FindByNumber(-1), nullptr);
  EXPECT_EQ(services.FindByKey("www"), services.At(2));
}

}  // namespace
}  // namespace hw
