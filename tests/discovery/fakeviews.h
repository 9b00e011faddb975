#pragma once
// Views that record what the engine asked of them, for headless discovery tests.
#include <string>
#include <utility>
#include <vector>

#include "core/globaldata.h"
#include "core/views.h"
#include "model/records.h"

namespace hw::test {

class FakeNodeList : public INodeListView {
 public:
  void DeleteAllRows() override { rows.clear(); }
  // Each call as the record id it named.
  void AppendRow(const CItemNode& node, int statusImage) override { rows.push_back({node.recordId, statusImage}); }
  void SelectFirstRow() override {}
  void SetRowState(const CItemNode& node, int statusImage) override { states.push_back({node.recordId, statusImage}); }
  void RefreshRow(const CItemNode& node) override { refreshed.push_back(node.recordId); }
  std::vector<std::pair<RecordId, int>> rows, states;
  std::vector<RecordId> refreshed;
};

class FakeNodeTree : public INodeTreeView {
 public:
  void AppendSegment(const CItemIpSegment& segment) override { segments.push_back(segment.recordId); }
  void AppendWorkgroup(const CItemWinGroup&, const std::string& text) override { workgroups.push_back(text); }
  void SelectAllNodes() override { ++allSelected; }
  std::vector<RecordId> segments;
  std::vector<std::string> workgroups;
  int allSelected = 0;
};

class FakeNewNodeList : public INewNodeListView {
 public:
  void DeleteAllRows() override {
    rows.clear();
    ++cleared;
  }
  void AppendRow(const CItemNewNode& node) override { rows.push_back(node.recordId); }
  void RefreshRow(const CItemNewNode& node) override { refreshed.push_back(node.recordId); }
  std::vector<RecordId> rows, refreshed;
  int cleared = 0;
};

// Plugs the fakes into the global state for the life of a test.
struct ViewSet {
  explicit ViewSet(CGlobalDataStorage& gds) : gds_(gds) {
    gds.nodeList = &nodeList;
    gds.nodeTree = &nodeTree;
    gds.newNodeList = &newNodeList;
  }
  ~ViewSet() {
    gds_.nodeList = nullptr;
    gds_.nodeTree = nullptr;
    gds_.newNodeList = nullptr;
  }
  FakeNodeList nodeList;
  FakeNodeTree nodeTree;
  FakeNewNodeList newNodeList;

 private:
  CGlobalDataStorage& gds_;
};

}  // namespace hw::test
