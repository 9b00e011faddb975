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
    ++clears;
  }
  void AppendRow(CItemNode* node, int statusImage) override {
    rows.emplace_back(node, statusImage);
  }
  void SelectFirstRow() override { ++selections; }
  void SetRowState(CItemNode*, int) override {}
  void RefreshRow(CItemNode*) override {}

  std::vector<std::string> Addresses() const {
    std::vector<std::string> out;
    for (const auto& [node, status] : rows) out.emplace_back(node->ipAddress);
    return out;
  }

  std::vector<std::pair<CItemNode*, int>> rows;
  int clears = 0;
  int selections = 0;
};

class FakeNodeTree : public INodeTreeView {
 public:
  void AppendSegment(CItemIpSegment* segment) override { segments.push_back(segment); }
  void AppendWorkgroup(CItemWinGroup* group, const std::string& text) override {
    workgroups.emplace_back(group, text);
  }
  void SelectAllNodes() override {}

  std::vector<std::string> WorkgroupTexts() const {
    std::vector<std::string> out;
    for (const auto& [group, text] : workgroups) out.push_back(text);
    return out;
  }

  std::vector<CItemIpSegment*> segments;
  std::vector<std::pair<CItemWinGroup*, std::string>> workgroups;
};

}  // namespace hw::test
