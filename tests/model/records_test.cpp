#include "model/records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hw {
namespace {

TEST(Records, StartWithTheirInitialValues) {
  CItemNode node;
  EXPECT_EQ(node.kind, kKindNode);
  EXPECT_EQ(node.remoteCommand, "xfreerdp /v:%IP");
  EXPECT_EQ(node.arpItemChecked, 1);
  EXPECT_EQ(node.dhcpAssigned + node.watchEnabled + node.spareFlag, 0);
  EXPECT_TRUE(node.ipAddress.empty() && node.macAddress.empty() && node.memo.empty());
  EXPECT_EQ(node.watchItemCount, 0);
  EXPECT_EQ(node.watchItems, nullptr);
  EXPECT_EQ(node.GetNumber(), -1);

  CItemPScan service;
  EXPECT_EQ(service.kind, kKindPScan);
  EXPECT_EQ(service.port, -1);
  EXPECT_EQ(service.GetNumber(), -1);
  EXPECT_EQ(service.scanEnabled, 1);

  WatchItem item;
  EXPECT_EQ(item.enabled, 1);
  EXPECT_EQ(item.state, ItemState::Unknown);

  EXPECT_EQ(CItemNewNode().kind, kKindNewNode);
  EXPECT_EQ(CItemIpSegment().kind, kKindIpSegment);
  EXPECT_EQ(CItemWinGroup().kind, kKindWinGroup);
}

TEST(Records, KeysAreTheIdentityFields) {
  CItemNode node;
  node.ipAddress = "10.77.0.5";
  EXPECT_STREQ(node.GetKey(), "10.77.0.5");
  CItemPScan service;
  service.port = 80;
  service.serviceName = "http";
  EXPECT_STREQ(service.GetKey(), "http");
  EXPECT_EQ(service.GetNumber(), 80);
  CItemIpSegment segment;
  segment.networkAddress = "10.77.0.0";
  EXPECT_STREQ(segment.GetKey(), "10.77.0.0");
  CItemWinGroup group;
  group.name = "OFFICE";
  EXPECT_STREQ(group.GetKey(), "OFFICE");
}

TEST(Records, NodeTypeNamesCoverTheCategories) {
  EXPECT_STREQ(NodeTypeName(NodeType::Unknown), "不明なノードタイプ");
  EXPECT_STREQ(NodeTypeName(NodeType::Server), "サーバー");
  EXPECT_STREQ(NodeTypeName(NodeType::WebCamera), "Webカメラ");
  EXPECT_EQ(static_cast<int>(NodeType::WebCamera), 8) << "the number the files keep";
  EXPECT_STREQ(NodeTypeName(static_cast<NodeType>(9)), NodeTypeName(NodeType::Unknown));  // foreign values
  EXPECT_STREQ(NodeTypeName(static_cast<NodeType>(-1)), NodeTypeName(NodeType::Unknown));
}

void SetItems(CItemNode& node, std::initializer_list<std::pair<uint8_t, ItemState>> items) {
  node.ResizeWatchItems(static_cast<int32_t>(items.size()));
  int i = 0;
  for (auto [enabled, state] : items) {
    node.watchItems[i].enabled = enabled;
    node.watchItems[i].state = state;
    ++i;
  }
}

TEST(Records, NodeWatchStatusFollowsArpStateThenEnabledServices) {
  struct Case {
    NodeState watchState;
    std::initializer_list<std::pair<uint8_t, ItemState>> items;  // enabled, state
    WatchStatus expected;
  };
  using enum ItemState;
  const Case cases[] = {
      {NodeState::Up, {{1, Refused}}, WatchStatus::ServiceStopped},
      {NodeState::Up, {{0, Refused}}, WatchStatus::Up},  // a listed but unwatched item never stops the node
      {NodeState::Up, {{2, Timeout}}, WatchStatus::Up},  // only enabled == 1 counts
      {NodeState::Up, {{1, Ok}, {1, Timeout}}, WatchStatus::ServiceStopped},
      {NodeState::Up, {{1, Unknown}, {1, Ok}}, WatchStatus::Up},
      {NodeState::Up, {}, WatchStatus::Up},
      {NodeState::Down, {{1, Refused}}, WatchStatus::Down},
      {NodeState::Unknown, {{1, Refused}}, WatchStatus::Unknown},
  };
  for (const Case& c : cases) {
    CItemNode node;
    node.watchState = c.watchState;
    SetItems(node, c.items);
    EXPECT_EQ(NodeWatchStatus(node), c.expected)
        << "watchState " << static_cast<int>(c.watchState) << ", " << c.items.size() << " items";
  }
}

// What a service sent: up to its first NUL, at most 1023 bytes, never half a double-byte
// character, kept as text; a node keeps at most one item for each port.
TEST(Records, WatchItemsKeepWhatWasReceivedWithinItsLimits) {
  const std::string kana = "\x83\x65";  // テ, two bytes
  struct Case {
    std::string received;
    std::string kept;
  };
  const Case cases[] = {
      {"220 ready\r\n", "220 ready\r\n"},
      {std::string("ab\0cd", 5), "ab"},
      {std::string(2000, 'x'), std::string(1023, 'x')},
      {std::string(1022, 'x') + kana, std::string(1022, 'x')},
      {std::string(1021, 'x') + kana, std::string(1021, 'x') + "テ"},
      {"", ""},
  };
  for (const Case& c : cases) {
    WatchItem item;
    item.SetReceivedText(c.received);
    EXPECT_EQ(item.receivedText, c.kept) << c.received.size();
  }
  CItemNode node;
  node.ResizeWatchItems(100000);
  EXPECT_EQ(node.watchItemCount, kMaxWatchItems);
}

TEST(Records, CopyFromMakesADeepCopyButKeepsSequenceAndMark) {
  CItemNode source;
  source.sequence = 7;
  source.removeMark = 1;
  source.nodeType = NodeType::Printer;
  source.ipAddress = "10.77.0.9";
  source.macAddress = "00:11:22:33:44:55";
  source.computerName = "PRN01";
  source.workgroup = "OFFICE";
  source.hostName = "prn01.office.example";
  source.memo = std::string(255, 'm');
  source.remoteCommand = std::string(1023, 'r');
  source.dhcpAssigned = 1;
  source.watchEnabled = 1;
  source.arpItemChecked = 0;
  source.spareFlag = 1;
  source.watchState = NodeState::Down;
  source.missCountdown = 3;
  source.lastArpReply = 1700000000;
  source.ResizeWatchItems(2);
  source.watchItems[1] = WatchItem{0, 443, ItemState::Timeout, 42, {}};
  source.watchItems[1].SetReceivedText("banner");

  CItemNode copy;
  copy.sequence = 2;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.sequence, 2);
  EXPECT_EQ(copy.removeMark, 0);
  EXPECT_EQ(copy.nodeType, NodeType::Printer);
  EXPECT_EQ(copy.ipAddress, "10.77.0.9");
  EXPECT_EQ(copy.macAddress, "00:11:22:33:44:55");
  EXPECT_EQ(copy.computerName, "PRN01");
  EXPECT_EQ(copy.workgroup, "OFFICE");
  EXPECT_EQ(copy.hostName, "prn01.office.example");
  EXPECT_EQ(copy.memo, source.memo);
  EXPECT_EQ(copy.remoteCommand, source.remoteCommand);
  EXPECT_EQ(copy.dhcpAssigned + copy.watchEnabled + copy.arpItemChecked + copy.spareFlag, 3);
  EXPECT_EQ(copy.watchState, NodeState::Down);
  EXPECT_EQ(copy.missCountdown, 3);
  EXPECT_EQ(copy.lastArpReply, 1700000000);
  ASSERT_EQ(copy.watchItemCount, 2);
  EXPECT_NE(copy.watchItems.get(), source.watchItems.get());
  EXPECT_EQ(copy.watchItems[1].port, 443);
  EXPECT_EQ(copy.watchItems[1].enabled, 0);
  EXPECT_EQ(copy.watchItems[1].lastResponse, 42);
  EXPECT_EQ(copy.watchItems[1].receivedText, "banner");

  CItemNode plain;  // no items: the copy drops its own
  copy.CopyFrom(plain);
  EXPECT_EQ(copy.watchItemCount, 0);
  EXPECT_EQ(copy.watchItems, nullptr);

  source.CopyFrom(source);  // onto itself: nothing changes
  EXPECT_EQ(source.watchItemCount, 2);
  EXPECT_EQ(source.watchItems[1].receivedText, "banner");
}

}  // namespace
}  // namespace hw
