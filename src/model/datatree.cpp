#include "model/datatree.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace hw {

CDataTree::CDataTree() = default;
CDataTree::~CDataTree() = default;

std::pair<CItemWinGroup*, bool> CDataTree::FindOrAddWorkgroupLocked(std::string_view name) {
  if (CItemWinGroup* found = workgroups_.FindByKey(name)) return {found, false};
  auto group = std::make_unique<CItemWinGroup>();
  group->name = name;
  CItemWinGroup* added = group.get();
  workgroups_.Add(std::move(group));
  return {added, true};
}

CItemNode* CDataTree::AddNodeQuietly(std::unique_ptr<CItemNode> node, CItemWinGroup** newGroup) {
  CItemNode* added = node.get();
  std::lock_guard lock(mutex_);
  nodes_.Add(std::move(node));
  auto [group, created] = FindOrAddWorkgroupLocked(added->workgroup);
  *newGroup = created ? group : nullptr;
  return added;
}

void CDataTree::AnnounceNodeAdded(const CItemNode& node, const CItemWinGroup* newGroup) {
  Q_EMIT NodeAdded(node.recordId);
  if (newGroup) Q_EMIT WorkgroupAdded(newGroup->recordId, WorkgroupOrigin::Nodes);
}

CItemNode* CDataTree::AddNode(std::unique_ptr<CItemNode> node) {
  CItemWinGroup* newGroup;
  CItemNode* added = AddNodeQuietly(std::move(node), &newGroup);
  AnnounceNodeAdded(*added, newGroup);
  return added;
}

CItemNode* CDataTree::AdoptNewNode(const CItemNewNode& newNode) {
  {
    std::lock_guard lock(mutex_);
    if (CItemNode* known = nodes_.FindByKey(newNode.ipAddress)) return known;
  }
  auto node = std::make_unique<CItemNode>();
  node->ipAddress = newNode.ipAddress;
  node->macAddress = newNode.macAddress;
  node->workgroup = newNode.workgroup;
  node->computerName = newNode.computerName;
  node->hostName = newNode.hostName;
  node->watchState = NodeState::Up;  // it has just answered; a later fill shows it so as well
  node->lastArpReply = std::time(nullptr);
  CItemWinGroup* newGroup;
  CItemNode* added = AddNodeQuietly(std::move(node), &newGroup);
  Q_EMIT NodeAdded(added->recordId);
  Q_EMIT WatchStatusChanged(added->recordId, WatchStatus::Up);
  if (newGroup) Q_EMIT WorkgroupAdded(newGroup->recordId, WorkgroupOrigin::Nodes);
  return added;
}

int32_t CDataTree::AddLoadedNodes(std::vector<std::unique_ptr<CItemNode>> nodes) {
  {
    std::lock_guard lock(mutex_);
    for (auto& node : nodes) {
      FindOrAddWorkgroupLocked(node->workgroup);
      nodes_.Add(std::move(node));
    }
  }
  Q_EMIT Reset();
  return static_cast<int32_t>(nodes.size());
}

int32_t CDataTree::AddLoadedSegments(std::vector<std::unique_ptr<CItemIpSegment>> segments) {
  int32_t kept = 0;
  CItemIpSegment* known;
  for (auto& segment : segments)
    if (AddSegmentQuietly(std::move(segment), &known)) ++kept;
  Q_EMIT Reset();
  return kept;
}

void CDataTree::AddServices(std::vector<std::unique_ptr<CItemPScan>> services) {
  std::lock_guard lock(mutex_);
  for (auto& service : services) services_.Add(std::move(service));
}

bool CDataTree::AddSegmentQuietly(std::unique_ptr<CItemIpSegment> segment, CItemIpSegment** kept) {
  std::lock_guard lock(mutex_);
  if (CItemIpSegment* known = segments_.FindByKey(segment->networkAddress)) {
    *kept = known;
    return false;
  }
  *kept = segment.get();
  segments_.Add(std::move(segment));
  return true;
}

CItemIpSegment* CDataTree::AddSegment(std::unique_ptr<CItemIpSegment> segment) {
  CItemIpSegment* kept;
  if (AddSegmentQuietly(std::move(segment), &kept)) Q_EMIT SegmentAdded(kept->recordId);
  return kept;
}

CItemIpSegment* CDataTree::CreateSegment(std::string_view network, std::string_view netmask) {
  auto segment = std::make_unique<CItemIpSegment>();
  segment->networkAddress = network;
  segment->netmask = netmask;
  return AddSegment(std::move(segment));
}

CItemWinGroup* CDataTree::FindOrCreateWorkgroup(std::string_view name) {
  std::pair<CItemWinGroup*, bool> group;
  {
    std::lock_guard lock(mutex_);
    group = FindOrAddWorkgroupLocked(name);
  }
  if (group.second) Q_EMIT WorkgroupAdded(group.first->recordId, WorkgroupOrigin::NameAnswer);
  return group.first;
}

void CDataTree::AnnounceWatchStatus(RecordId id, WatchStatus status) { Q_EMIT WatchStatusChanged(id, status); }

std::vector<CItemPScan*> CDataTree::SortedServices() const {
  std::vector<CItemPScan*> sorted = services_.Snapshot();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CItemPScan* a, const CItemPScan* b) { return a->port < b->port; });
  return sorted;
}

std::vector<std::string> CDataTree::NewNodeAddresses() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (CItemNewNode* node : newNodes_.Snapshot()) out.emplace_back(node->ipAddress);
  return out;
}

std::vector<CItemPScan> CDataTree::ServiceCopies() const {
  std::lock_guard lock(mutex_);
  std::vector<CItemPScan> out;
  for (CItemPScan* service : services_.Snapshot()) out.push_back(*service);
  return out;
}

}  // namespace hw
