#pragma once
// Ordered containers that own their records; linear lookups in insertion order, first match.
#include <cstring>
#include <memory>
#include <vector>

#include "model/records.h"

namespace hw {

template <class T>
class CDataTreeT {
 public:
  virtual ~CDataTreeT() = default;

  virtual T* FindByKey(const char* key) const {
    for (const auto& r : items_)
      if (std::strcmp(r->GetKey(), key) == 0) return r.get();
    return nullptr;
  }
  virtual T* FindByNumber(int32_t value) const {
    for (const auto& r : items_)
      if (r->GetNumber() == value) return r.get();
    return nullptr;
  }
  // Takes ownership; a record with sequence 0 gets the new count. Returns the new count.
  virtual int32_t Add(std::unique_ptr<T> record) {
    items_.push_back(std::move(record));
    int32_t count = Count();
    if (items_.back()->sequence == 0) items_.back()->sequence = count;
    return count;
  }
  virtual void DeleteAll() { items_.clear(); }
  // Removes every marked record, keeping the order of the rest; returns how many went.
  virtual int32_t PurgeMarked() {
    size_t before = items_.size();
    std::erase_if(items_, [](const std::unique_ptr<T>& r) { return r->IsMarked() != 0; });
    return static_cast<int32_t>(before - items_.size());
  }
  virtual int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // The records in container order; empty (nothing allocated) when the container is.
  virtual std::vector<T*> Snapshot() const {
    std::vector<T*> out;
    if (items_.empty()) return out;
    out.reserve(items_.size());
    for (const auto& r : items_) out.push_back(r.get());
    return out;
  }
  T* At(int32_t index) const { return items_[index].get(); }

 protected:
  std::vector<std::unique_ptr<T>> items_;
};

// The node container, with lookups by MAC text for nodes whose address DHCP changed.
class CNodeTree : public CDataTreeT<CItemNode> {
 public:
  CItemNode* FindByMac(const char* mac) const;
  int32_t CountByMac(const char* mac) const;
  // The nodes with that MAC text, in container order.
  std::vector<CItemNode*> CollectByMac(const char* mac) const;
};

}  // namespace hw
