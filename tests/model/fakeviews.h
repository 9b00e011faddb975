#pragma once
// Node list and node tree stand-ins that remember what the store asked of them.
#include <string>
#include <utility>
#include <vector>

#include "core/views.h"
#include "model/records.h"

namespace hw::test {

class FakeNodeList : public INodeListView {
 public:
  void DeleteAllRows() override {
    rows.clear();
    addresses.clear();
    ++clears;
  }
  void AppendRow(const CItemNode& node, int statusImage) override {
    rows.emplace_back(node.recordId, statusImage);
    addresses.emplace_back(node.ipAddress);
  }
  void SelectFirstRow() override { ++selections; }
  void SetRowState(const CItemNode&, int) override {}
  void RefreshRow(const CItemNode&) override {}

  // The address of each row's node when it was appended.
  const std::vector<std::string>& Addresses() const { return addresses; }

  std::vector<std::pair<RecordId, int>> rows;
  std::vector<std::string> addresses;
  int clears = 0;
  int selections = 0;
};

class FakeNodeTree : public INodeTreeView {
 public:
  void AppendSegment(const CItemIpSegment& segment) override { segments.push_back(segment.recordId); }
  void AppendWorkgroup(const CItemWinGroup& group, const std::string& text) override {
    workgroups.emplace_back(group.recordId, text);
  }
  void SelectAllNodes() override {}

  std::vector<std::string> WorkgroupTexts() const {
    std::vector<std::string> out;
    for (const auto& [group, text] : workgroups) out.push_back(text);
    return out;
  }

  std::vector<RecordId> segments;
  std::vector<std::pair<RecordId, std::string>> workgroups;
};

}  // namespace hw::test
