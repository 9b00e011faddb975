// The watch operations run on the watch thread while the UI thread changes the nodes, so each
// holds the store's lock for its whole pass.
#include "core/globaldata.h"
#include "model/datatree.h"

namespace hw {

namespace {

int32_t OfflineCount() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  return gds ? gds->GetSettings().offlineCnt : Settings{}.offlineCnt;
}

}  // namespace

std::vector<std::unique_ptr<CItemNode>> CDataTree::SnapshotWatchedNodes() {
  std::lock_guard lock(mutex_);
  std::vector<std::unique_ptr<CItemNode>> copies;
  for (CItemNode* node : nodes_.Snapshot()) {
    if (node->watchEnabled != 1) continue;
    auto copy = std::make_unique<CItemNode>();
    copy->CopyFrom(*node);
    copy->recordId = node->recordId;  // so the watch can report by the live record's id
    copies.push_back(std::move(copy));
  }
  return copies;
}

void CDataTree::ResetWatchState() {
  int32_t offlineCount = OfflineCount();
  std::lock_guard lock(mutex_);
  for (CItemNode* node : nodes_.Snapshot()) {
    node->watchState = NodeState::Unknown;
    node->missCountdown = offlineCount;
    for (int32_t i = 0; i < node->watchItemCount; ++i) node->watchItems[i].state = ItemState::Unknown;
  }
}

std::vector<std::string> CDataTree::CountDownMisses() {
  std::vector<std::string> down;
  std::lock_guard lock(mutex_);
  for (CItemNode* node : nodes_.Snapshot()) {
    if (node->watchEnabled != 1 || node->missCountdown <= 0) continue;
    if (--node->missCountdown > 0) continue;
    node->watchState = NodeState::Down;
    // The address, not the record: the UI thread may have deleted the record by the time the
    // report arrives.
    down.emplace_back(node->ipAddress);
  }
  return down;
}

}  // namespace hw
