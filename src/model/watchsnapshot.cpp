#include "model/watchsnapshot.h"

#include "core/globaldata.h"
#include "model/datatree.h"

namespace hw {

namespace {

int32_t OfflineCount() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  return gds ? gds->GetSettings().offlineCnt : Settings{}.offlineCnt;
}

}  // namespace

std::vector<std::unique_ptr<CItemNode>> SnapshotWatchedNodes(const CDataTree& store) {
  std::vector<std::unique_ptr<CItemNode>> copies;
  store.ReadLocked([&copies, &nodes = store.nodes] {
    for (int32_t i = 0; i < nodes.Count(); ++i) {
      const CItemNode* node = nodes.At(i);
      if (node->watchEnabled != 1) continue;
      auto copy = std::make_unique<CItemNode>();
      copy->CopyFrom(*node);
      copy->recordId = node->recordId;
      copies.push_back(std::move(copy));
    }
  });
  return copies;
}

void ResetWatchState(CDataTree& store) {
  const int32_t offlineCount = OfflineCount();
  store.EditWatchStates([offlineCount](CItemNode& node) {
    node.watchState = NodeState::Unknown;
    node.missCountdown = offlineCount;
    for (int32_t i = 0; i < node.watchItemCount; ++i) node.watchItems[i].state = ItemState::Unknown;
  });
}

std::vector<std::string> CountDownMisses(CDataTree& store) {
  std::vector<std::string> down;
  store.EditWatchStates([&down](CItemNode& node) {
    if (node.watchEnabled != 1 || node.missCountdown <= 0) return;
    if (--node.missCountdown > 0) return;
    node.watchState = NodeState::Down;
    // The address, not the record: the UI thread may have deleted the record by the time the
    // report arrives.
    down.emplace_back(node.ipAddress);
  });
  return down;
}

}  // namespace hw
