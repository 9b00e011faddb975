#include <cstring>

#include "model/datatreet.h"

namespace hw {

CItemNode* CNodeTree::FindByMac(const char* mac) const {
  for (const auto& n : items_)
    if (std::strcmp(n->macAddress, mac) == 0) return n.get();
  return nullptr;
}

int32_t CNodeTree::CountByMac(const char* mac) const {
  int32_t count = 0;
  for (const auto& n : items_)
    if (std::strcmp(n->macAddress, mac) == 0) ++count;
  return count;
}

std::vector<CItemNode*> CNodeTree::CollectByMac(const char* mac) const {
  std::vector<CItemNode*> out;
  for (const auto& n : items_)
    if (std::strcmp(n->macAddress, mac) == 0) out.push_back(n.get());
  return out;
}

}  // namespace hw
