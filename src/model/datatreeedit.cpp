// Edits of live records: each under the store's lock, records found again by address or id.
#include "model/datatree.h"

#include <algorithm>

namespace hw {

void CDataTree::EditLocked(CItemNode& node, const NodeEdit& edit) {
  std::string oldIp(node.ipAddress);
  std::string oldMac(node.macAddress);
  edit(node);
  nodes_.KeysChanged(node, oldIp, oldMac);
}

bool CDataTree::EditNode(const std::string& ip, const NodeEdit& edit) {
  RecordId edited;
  {
    std::lock_guard lock(mutex_);
    CItemNode* node = nodes_.FindByKey(ip.c_str());
    if (!node) return false;
    EditLocked(*node, edit);
    edited = node->recordId;
  }
  Q_EMIT NodeChanged(edited);
  return true;
}

bool CDataTree::EditNode(RecordId id, const NodeEdit& edit) {
  {
    std::lock_guard lock(mutex_);
    CItemNode* node = nodes_.FindById(id);
    if (!node) return false;
    EditLocked(*node, edit);
  }
  Q_EMIT NodeChanged(id);
  return true;
}

bool CDataTree::ReadNode(RecordId id, const std::function<void(const CItemNode&)>& read) const {
  std::lock_guard lock(mutex_);
  const CItemNode* node = nodes_.FindById(id);
  if (!node) return false;
  read(*node);
  return true;
}

void CDataTree::ReadLocked(const std::function<void()>& read) const {
  std::lock_guard lock(mutex_);
  read();
}

void CDataTree::EditWatchStates(const std::function<void(CItemNode&)>& edit) {
  std::lock_guard lock(mutex_);
  for (int32_t i = 0; i < nodes_.Count(); ++i) edit(*nodes_.At(i));
}

bool CDataTree::EditNewNode(const std::string& ip,
                            const std::function<void(CItemNewNode&)>& edit) {
  RecordId edited;
  {
    std::lock_guard lock(mutex_);
    CItemNewNode* node = newNodes_.FindByKey(ip.c_str());
    if (!node) return false;
    edit(*node);
    edited = node->recordId;
  }
  Q_EMIT NewNodeChanged(edited);
  return true;
}

bool CDataTree::SetNodeAddress(RecordId id, const std::string& ip) {
  {
    std::lock_guard lock(mutex_);
    CItemNode* node = nodes_.FindById(id);
    if (!node) return false;
    nodes_.SetAddress(*node, ip);
  }
  Q_EMIT NodeChanged(id);
  return true;
}

bool CDataTree::SetWatchItems(RecordId id, const std::vector<WatchItem>& items) {
  return EditNode(id, [&items](CItemNode& node) {
    node.ResizeWatchItems(static_cast<int32_t>(std::min<size_t>(items.size(), kMaxWatchItems)));
    std::copy_n(items.begin(), node.watchItemCount, node.watchItems.get());
  });
}

void CDataTree::ReplaceServices(const std::vector<CItemPScan>& services) {
  std::lock_guard lock(mutex_);
  services_.DeleteAll();
  for (const CItemPScan& service : services) services_.Add(std::make_unique<CItemPScan>(service));
}

CItemNewNode* CDataTree::AddNewNode(std::unique_ptr<CItemNewNode> node) {
  CItemNewNode* added = node.get();
  {
    std::lock_guard lock(mutex_);
    newNodes_.Add(std::move(node));
  }
  Q_EMIT NewNodeAdded(added->recordId);
  return added;
}

void CDataTree::ClearNewNodes() {
  {
    std::lock_guard lock(mutex_);
    newNodes_.DeleteAll();
  }
  Q_EMIT NewNodesCleared();
}

template <class T>
std::vector<RecordId> CDataTree::RemoveLocked(CDataTreeT<T>& container, const std::vector<RecordId>& ids) {
  std::vector<RecordId> removed;
  for (RecordId id : ids) {
    T* record = container.FindById(id);
    if (!record || record->removeMark) continue;
    record->removeMark = 1;
    removed.push_back(id);
  }
  container.PurgeMarked();
  return removed;
}

int32_t CDataTree::RemoveNodes(const std::vector<RecordId>& ids) {
  std::vector<RecordId> removed;
  {
    std::lock_guard lock(mutex_);
    removed = RemoveLocked(nodes_, ids);
  }
  if (!removed.empty()) Q_EMIT NodesRemoved(removed);
  return static_cast<int32_t>(removed.size());
}

int32_t CDataTree::RemoveNewNodes(const std::vector<RecordId>& ids) {
  std::vector<RecordId> removed;
  {
    std::lock_guard lock(mutex_);
    removed = RemoveLocked(newNodes_, ids);
  }
  if (!removed.empty()) Q_EMIT NewNodesRemoved(removed);
  return static_cast<int32_t>(removed.size());
}

}  // namespace hw
