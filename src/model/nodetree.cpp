#include <algorithm>

#include "model/datatreet.h"

namespace hw {

namespace {

bool IdBefore(const CItemNode* a, const CItemNode* b) { return a->recordId < b->recordId; }

}  // namespace

void CNodeTree::File(Index& index, std::string_view text, CItemNode* node) {
  auto it = index.find(text);
  if (it == index.end()) it = index.emplace(std::string(text), std::vector<CItemNode*>{}).first;
  std::vector<CItemNode*>& bucket = it->second;
  // Appending is the common case; a re-filed node goes back to its place in container order.
  if (bucket.empty() || IdBefore(bucket.back(), node))
    bucket.push_back(node);
  else
    bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), node, IdBefore), node);
}

void CNodeTree::Unfile(Index& index, std::string_view text, const CItemNode* node) {
  auto it = index.find(text);
  if (it == index.end()) return;
  std::vector<CItemNode*>& bucket = it->second;
  auto at = std::lower_bound(bucket.begin(), bucket.end(), node, IdBefore);
  if (at != bucket.end() && *at == node) bucket.erase(at);
  if (bucket.empty()) index.erase(it);
}

const std::vector<CItemNode*>* CNodeTree::Bucket(const Index& index, std::string_view text) {
  auto it = index.find(text);
  return it == index.end() ? nullptr : &it->second;
}

void CNodeTree::Rebuild() {
  byIp_.clear();
  byMac_.clear();
  for (const auto& n : items_) {
    File(byIp_, n->ipAddress, n.get());
    File(byMac_, n->macAddress, n.get());
  }
}

int32_t CNodeTree::Add(std::unique_ptr<CItemNode> record) {
  CItemNode* node = record.get();
  int32_t count = CDataTreeT::Add(std::move(record));
  File(byIp_, node->ipAddress, node);
  File(byMac_, node->macAddress, node);
  return count;
}

void CNodeTree::DeleteAll() {
  byIp_.clear();
  byMac_.clear();
  CDataTreeT::DeleteAll();
}

int32_t CNodeTree::PurgeMarked() {
  int32_t removed = CDataTreeT::PurgeMarked();
  // One pass over the rest costs what the purge itself costs.
  if (removed > 0) Rebuild();
  return removed;
}

CItemNode* CNodeTree::FindByKey(std::string_view key) const {
  const std::vector<CItemNode*>* bucket = Bucket(byIp_, key);
  return bucket ? bucket->front() : nullptr;
}

CItemNode* CNodeTree::FindByMac(std::string_view mac) const {
  const std::vector<CItemNode*>* bucket = Bucket(byMac_, mac);
  return bucket ? bucket->front() : nullptr;
}

int32_t CNodeTree::CountByMac(std::string_view mac) const {
  const std::vector<CItemNode*>* bucket = Bucket(byMac_, mac);
  return bucket ? static_cast<int32_t>(bucket->size()) : 0;
}

std::vector<CItemNode*> CNodeTree::CollectByMac(std::string_view mac) const {
  const std::vector<CItemNode*>* bucket = Bucket(byMac_, mac);
  return bucket ? *bucket : std::vector<CItemNode*>{};
}

void CNodeTree::SetAddress(CItemNode& node, std::string_view ip) {
  std::string oldIp(node.ipAddress);
  node.ipAddress = ip;
  KeysChanged(node, oldIp, node.macAddress);
}

void CNodeTree::KeysChanged(CItemNode& node, std::string_view oldIp, std::string_view oldMac) {
  if (FindById(node.recordId) != &node) return;  // not one of ours
  if (std::string_view ip = node.ipAddress; ip != oldIp) {
    Unfile(byIp_, oldIp, &node);
    File(byIp_, ip, &node);
  }
  if (std::string_view mac = node.macAddress; mac != oldMac) {
    Unfile(byMac_, oldMac, &node);
    File(byMac_, mac, &node);
  }
}

}  // namespace hw
