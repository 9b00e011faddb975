#include <algorithm>

#include "model/datatreet.h"

namespace hw {

namespace {

bool IdBefore(const CItemNode* a, const CItemNode* b) { return a->recordId < b->recordId; }

}  // namespace

void CNodeTree::File(Index& index, std::string_view text, CItemNode* node) {
  auto it = index.find(text);
  if (it == index.end()) {
    index.emplace(std::string(text), Filed{node, {}});
    return;
  }
  Filed& filed = it->second;
  // A re-filed node goes back to its place in container order.
  if (IdBefore(node, filed.first)) std::swap(node, filed.first);
  std::vector<CItemNode*>& rest = filed.rest;
  if (rest.empty() || IdBefore(rest.back(), node))
    rest.push_back(node);
  else
    rest.insert(std::lower_bound(rest.begin(), rest.end(), node, IdBefore), node);
}

void CNodeTree::Unfile(Index& index, std::string_view text, const CItemNode* node) {
  auto it = index.find(text);
  if (it == index.end()) return;
  Filed& filed = it->second;
  std::vector<CItemNode*>& rest = filed.rest;
  if (filed.first == node) {
    if (rest.empty()) {
      index.erase(it);
      return;
    }
    filed.first = rest.front();
    rest.erase(rest.begin());
  } else if (auto at = std::lower_bound(rest.begin(), rest.end(), node, IdBefore); at != rest.end() && *at == node) {
    rest.erase(at);
  }
}

const CNodeTree::Filed* CNodeTree::Find(const Index& index, std::string_view text) {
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
  const Filed* filed = Find(byIp_, key);
  return filed ? filed->first : nullptr;
}

CItemNode* CNodeTree::FindByMac(std::string_view mac) const {
  const Filed* filed = Find(byMac_, mac);
  return filed ? filed->first : nullptr;
}

int32_t CNodeTree::CountByMac(std::string_view mac) const {
  const Filed* filed = Find(byMac_, mac);
  return filed ? 1 + static_cast<int32_t>(filed->rest.size()) : 0;
}

std::vector<CItemNode*> CNodeTree::CollectByMac(std::string_view mac) const {
  std::vector<CItemNode*> nodes;
  if (const Filed* filed = Find(byMac_, mac)) {
    nodes.push_back(filed->first);
    nodes.insert(nodes.end(), filed->rest.begin(), filed->rest.end());
  }
  return nodes;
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
