#include "model/datatree.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/globaldata.h"
#include "net/addresstext.h"

namespace hw {

namespace {

INodeListView* NodeList() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  return gds ? gds->nodeList : nullptr;
}

INodeTreeView* NodeTree() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  return gds ? gds->nodeTree : nullptr;
}

// The tree text of a group learnt from nodes: the empty group is the one of non-Windows nodes.
std::string GroupTextFromNodes(const CItemWinGroup& group) {
  return group.name[0] ? std::string(FieldText(group.name)) : std::string("None Windows");
}

}  // namespace

CDataTree::CDataTree() = default;
CDataTree::~CDataTree() = default;

void CDataTree::SetDirectory(const std::string& directory) {
  directory_ = directory;
  if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

std::string CDataTree::NodeFilePath() const { return directory_ + "node.hwd"; }
std::string CDataTree::SegmentFilePath() const { return directory_ + "ipseg.hwd"; }
std::string CDataTree::ServiceFilePath() const { return directory_ + "service.hwd"; }

std::pair<CItemWinGroup*, bool> CDataTree::FindOrAddWorkgroupLocked(const char* name) {
  if (CItemWinGroup* found = workgroups_.FindByKey(name)) return {found, false};
  auto group = std::make_unique<CItemWinGroup>();
  CopyText(group->name, name);
  CItemWinGroup* added = group.get();
  workgroups_.Add(std::move(group));
  return {added, true};
}

CItemNode* CDataTree::AddNode(std::unique_ptr<CItemNode> node) {
  CItemNode* added = node.get();
  std::pair<CItemWinGroup*, bool> group;
  {
    std::lock_guard lock(mutex_);
    nodes_.Add(std::move(node));
    group = FindOrAddWorkgroupLocked(added->workgroup);
  }
  if (INodeListView* list = NodeList()) list->AppendRow(*added, -1);
  if (INodeTreeView* tree = NodeTree(); tree && group.second)
    tree->AppendWorkgroup(*group.first, GroupTextFromNodes(*group.first));
  return added;
}

CItemNode* CDataTree::AdoptNewNode(const CItemNewNode& newNode) {
  CItemNode* added;
  std::pair<CItemWinGroup*, bool> group;
  {
    std::lock_guard lock(mutex_);
    if (CItemNode* known = nodes_.FindByKey(newNode.ipAddress)) return known;
    auto node = std::make_unique<CItemNode>();
    CopyText(node->ipAddress, FieldText(newNode.ipAddress));
    CopyText(node->macAddress, FieldText(newNode.macAddress));
    CopyText(node->workgroup, FieldText(newNode.workgroup));
    CopyText(node->computerName, FieldText(newNode.computerName));
    CopyText(node->hostName, FieldText(newNode.hostName));
    node->watchState = kStatusUp;  // it has just answered; a later fill shows it so as well
    node->lastArpReply = std::time(nullptr);
    added = node.get();
    nodes_.Add(std::move(node));
    group = FindOrAddWorkgroupLocked(added->workgroup);
  }
  if (INodeListView* list = NodeList()) list->AppendRow(*added, kStatusUp);
  if (INodeTreeView* tree = NodeTree(); tree && group.second)
    tree->AppendWorkgroup(*group.first, GroupTextFromNodes(*group.first));
  return added;
}

CItemIpSegment* CDataTree::AddSegment(std::unique_ptr<CItemIpSegment> segment) {
  CItemIpSegment* added = segment.get();
  {
    std::lock_guard lock(mutex_);
    if (CItemIpSegment* known = segments_.FindByKey(segment->networkAddress)) return known;
    segments_.Add(std::move(segment));
  }
  if (INodeTreeView* tree = NodeTree()) tree->AppendSegment(*added);
  return added;
}

CItemIpSegment* CDataTree::CreateSegment(const char* network, const char* netmask) {
  auto segment = std::make_unique<CItemIpSegment>();
  CopyText(segment->networkAddress, network);
  CopyText(segment->netmask, netmask);
  return AddSegment(std::move(segment));
}

CItemWinGroup* CDataTree::FindOrCreateWorkgroup(const char* name) {
  std::pair<CItemWinGroup*, bool> group;
  {
    std::lock_guard lock(mutex_);
    group = FindOrAddWorkgroupLocked(name);
  }
  if (INodeTreeView* tree = NodeTree(); tree && group.second)
    tree->AppendWorkgroup(*group.first, std::string(FieldText(group.first->name)));
  return group.first;
}

void CDataTree::ShowNodesWhere(const std::function<bool(const CItemNode&)>& filter) {
  INodeListView* list = NodeList();
  if (!list) return;
  list->DeleteAllRows();
  std::vector<std::pair<const CItemNode*, int>> rows;
  bool empty;
  {
    // The watch thread changes the states NodeWatchStatus reads.
    std::lock_guard lock(mutex_);
    empty = nodes_.Count() == 0;
    for (CItemNode* node : nodes_.Snapshot())
      if (filter(*node)) rows.emplace_back(node, NodeWatchStatus(*node));
  }
  if (empty) return;
  for (const auto& [node, status] : rows) list->AppendRow(*node, status);
  list->SelectFirstRow();
}

void CDataTree::ShowAllNodes() {
  ShowNodesWhere([](const CItemNode&) { return true; });
}

void CDataTree::ShowSegmentNodes(const CItemIpSegment& segment) {
  ShowNodesWhere([&segment](const CItemNode& node) {
    std::optional<Segment> own = SegmentOf(FieldText(node.ipAddress), FieldText(segment.netmask));
    return own && segment.networkAddress[0] &&
           std::strncmp(own->network.c_str(), segment.networkAddress, 19) == 0;
  });
}

void CDataTree::ShowWorkgroupNodes(const CItemWinGroup& group) {
  ShowNodesWhere([&group](const CItemNode& node) {
    return std::strncmp(node.workgroup, group.name, 19) == 0;
  });
}

void CDataTree::ShowWatchedNodesByStatus(int status) {
  ShowNodesWhere([status](const CItemNode& node) {
    return node.watchEnabled == 1 && NodeWatchStatus(node) == status;
  });
}

void CDataTree::ShowWatchedNodes() {
  ShowNodesWhere([](const CItemNode& node) { return node.watchEnabled == 1; });
}

std::vector<CItemPScan*> CDataTree::SortedServices() const {
  std::vector<CItemPScan*> sorted = services_.Snapshot();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CItemPScan* a, const CItemPScan* b) { return a->port < b->port; });
  return sorted;
}

std::vector<std::string> CDataTree::NewNodeAddresses() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (CItemNewNode* node : newNodes_.Snapshot()) out.emplace_back(FieldText(node->ipAddress));
  return out;
}

std::vector<CItemPScan> CDataTree::ServiceCopies() const {
  std::lock_guard lock(mutex_);
  std::vector<CItemPScan> out;
  for (CItemPScan* service : services_.Snapshot()) out.push_back(*service);
  return out;
}

}  // namespace hw
