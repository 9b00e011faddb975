#include "discovery/nameapply.h"

#include <gtest/gtest.h>

#include "core/globaldata.h"

#include "support/storeannouncements.h"

namespace hw {
namespace {

NameEntry Entry(const std::string& name, uint8_t suffix, bool group) {
  NameEntry e{};
  std::memset(e.data(), ' ', 15);
  std::memcpy(e.data(), name.data(), std::min<size_t>(name.size(), 15));
  e[15] = suffix;
  e[16] = group ? 0x84 : 0x04;
  return e;
}

class NameApplying : public ::testing::Test {
 protected:
  void SetUp() override {
    CItemNewNode fresh;
    fresh.ipAddress = "10.77.0.3";
    fresh.macAddress = "02:48:57:4C:00:03";
    auto record = std::make_unique<CItemNewNode>();
    record->ipAddress = "10.77.0.3";
    newNode = store.AddNewNode(std::move(record));
    node = store.AdoptNewNode(fresh);
    heard.Clear();
  }
  CGlobalDataStorage gds;
  CDataTree store;
  test::StoreAnnouncements heard{store};
  CItemNode* node = nullptr;
  CItemNewNode* newNode = nullptr;
};

TEST_F(NameApplying, WorkstationAndGroupNamesWithSuffixZeroOnly) {
  struct Step {
    NameEntry entry;
    bool applied;
  };
  const Step steps[] = {
      {Entry("NODE1", 0x00, false), true},
      {Entry("WORKGROUP", 0x00, true), true},
      {Entry("OTHER", 0x20, false), false},
      {Entry("MSBROWSE", 0x01, true), false},
      {Entry("GROUPX", 0x1E, true), false},
  };
  for (const Step& s : steps)
    EXPECT_EQ(ApplyNameEntry(store, "10.77.0.3", s.entry).has_value(), s.applied);
  EXPECT_EQ(node->computerName, "NODE1");
  EXPECT_EQ(newNode->computerName, "NODE1");
  EXPECT_EQ(node->workgroup, "WORKGROUP");
  EXPECT_EQ(newNode->workgroup, "WORKGROUP");
  ASSERT_NE(store.workgroups.FindByKey("WORKGROUP"), nullptr);
  EXPECT_EQ(store.workgroups.FindByKey("GROUPX"), nullptr);
  EXPECT_EQ(heard.Ids("workgroup from a name"),
            std::vector<RecordId>{store.workgroups.FindByKey("WORKGROUP")->recordId});
  EXPECT_EQ(heard.Ids("node changed"), (std::vector<RecordId>{node->recordId, node->recordId}));
  EXPECT_EQ(heard.Ids("new node changed"), (std::vector<RecordId>{newNode->recordId, newNode->recordId}));
}

TEST_F(NameApplying, LastUniqueNameWinsAndInnerBlankCuts) {
  ApplyNameEntry(store, "10.77.0.3", Entry("FIRST", 0x00, false));
  std::optional<AppliedName> applied = ApplyNameEntry(store, "10.77.0.3", Entry("MY PC", 0x00, false));
  ASSERT_TRUE(applied);
  EXPECT_EQ(applied->name, "MY");
  EXPECT_EQ(node->computerName, "MY");
}

TEST_F(NameApplying, WorkgroupIsNotCreatedTwice) {
  ApplyNameEntry(store, "10.77.0.3", Entry("LABGROUP", 0x00, true));
  int before = store.workgroups.Count();
  ApplyNameEntry(store, "10.77.0.3", Entry("LABGROUP", 0x00, true));
  EXPECT_EQ(store.workgroups.Count(), before);
}

TEST_F(NameApplying, UnknownAddressIsDropped) {
  int groups = store.workgroups.Count();
  EXPECT_FALSE(ApplyNameEntry(store, "10.77.0.99", Entry("STRAY", 0x00, true)));
  EXPECT_EQ(store.workgroups.Count(), groups);
  EXPECT_TRUE(heard.Ids("node changed").empty());
}

TEST_F(NameApplying, KnownNodeAloneStillGetsItsName) {
  store.ClearNewNodes();
  ASSERT_TRUE(ApplyNameEntry(store, "10.77.0.3", Entry("NODE3", 0x00, false)));
  EXPECT_EQ(node->computerName, "NODE3");
  EXPECT_TRUE(heard.Ids("new node changed").empty());
}

}  // namespace
}  // namespace hw
