#pragma once
// Ordered containers that own their records; lookups by key in insertion order, first match.
// Every record gets a fresh id when it is added, so container order is id order, and the
// container finds a record by its id in that order (no index: a large profile's every record
// would pay for one).
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/records.h"

namespace hw {

template <class T>
class CDataTreeT {
 public:
  virtual ~CDataTreeT() = default;

  virtual T* FindByKey(std::string_view key) const {
    for (const auto& r : items_)
      if (r->GetKey() == key) return r.get();
    return nullptr;
  }
  T* FindByNumber(int32_t value) const {
    for (const auto& r : items_)
      if (r->GetNumber() == value) return r.get();
    return nullptr;
  }
  // Takes ownership; a record with sequence 0 gets the new count. Returns the new count.
  virtual int32_t Add(std::unique_ptr<T> record) {
    record->recordId = NextRecordId();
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
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // The records in container order; empty (nothing allocated) when the container is.
  std::vector<T*> Snapshot() const {
    std::vector<T*> out;
    if (items_.empty()) return out;
    out.reserve(items_.size());
    for (const auto& r : items_) out.push_back(r.get());
    return out;
  }
  T* At(int32_t index) const { return items_[index].get(); }
  // The record of that id, or none once it has been removed.
  T* FindById(RecordId id) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), id,
                               [](const std::unique_ptr<T>& r, RecordId value) { return r->recordId < value; });
    return it != items_.end() && (*it)->recordId == id ? it->get() : nullptr;
  }

 protected:
  std::vector<std::unique_ptr<T>> items_;
};

// The node container, with lookups by MAC text for nodes whose address DHCP changed. Replies
// of a large segment land here thousands of times a second, so the address and MAC lookups go
// through an index; it gives the same record the linear first-match walk would.
class CNodeTree : public CDataTreeT<CItemNode> {
 public:
  CItemNode* FindByKey(std::string_view key) const override;
  int32_t Add(std::unique_ptr<CItemNode> record) override;
  void DeleteAll() override;
  int32_t PurgeMarked() override;

  CItemNode* FindByMac(std::string_view mac) const;
  int32_t CountByMac(std::string_view mac) const;
  // The nodes with that MAC text, in container order.
  std::vector<CItemNode*> CollectByMac(std::string_view mac) const;

  // Changes a node's address text, keeping the index in step.
  void SetAddress(CItemNode& node, std::string_view ip);
  // Re-files a node whose address or MAC text was changed from oldIp / oldMac.
  void KeysChanged(CItemNode& node, std::string_view oldIp, std::string_view oldMac);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // A text's nodes in container order (which is id order). Almost every text has one node,
  // kept without a list of its own: a large profile would pay a list for each.
  struct Filed {
    CItemNode* first = nullptr;
    std::vector<CItemNode*> rest;
  };
  using Index = std::unordered_map<std::string, Filed, TextHash, std::equal_to<>>;

  static void File(Index& index, std::string_view text, CItemNode* node);
  static void Unfile(Index& index, std::string_view text, const CItemNode* node);
  static const Filed* Find(const Index& index, std::string_view text);
  void Rebuild();

  Index byIp_;
  Index byMac_;
};

}  // namespace hw
