#include "discovery/nameapply.h"

#include <tuple>

namespace hw {
namespace {

template <class Record>
void SetName(Record& record, const AppliedName& applied) {
  if (applied.group)
    record.workgroup = applied.name;
  else
    record.computerName = applied.name;
}

// The edits run under the store's lock, as workers copy node records; the records stay valid
// on this thread until it removes them.
template <class Edit>
std::pair<CItemNode*, CItemNewNode*> EditBoth(CDataTree& store, const std::string& address,
                                              const Edit& edit) {
  std::pair<CItemNode*, CItemNewNode*> edited{nullptr, nullptr};
  store.EditNode(address, [&](CItemNode& node) {
    edit(node);
    edited.first = &node;
  });
  store.EditNewNode(address, [&](CItemNewNode& node) {
    edit(node);
    edited.second = &node;
  });
  return edited;
}

}  // namespace

std::optional<AppliedName> ApplyNameEntry(CDataTree& store, const std::string& address,
                                          const NameEntry& entry) {
  if (EntrySuffix(entry) != 0x00) return std::nullopt;
  AppliedName applied{EntryName(entry), EntryIsGroup(entry)};
  std::tie(applied.node, applied.newNode) =
      EditBoth(store, address, [&applied](auto& record) { SetName(record, applied); });
  if (!applied.node && !applied.newNode) return std::nullopt;
  if (applied.group) store.FindOrCreateWorkgroup(applied.name.c_str());
  return applied;
}

std::optional<std::string> ApplyHostName(CDataTree& store, const std::string& address,
                                         const std::string& utf8Name) {
  const std::string name(CutToCp932Length(utf8Name, kHostNameMax));
  auto [node, newNode] =
      EditBoth(store, address, [&name](auto& record) { record.hostName = name; });
  if (!node && !newNode) return std::nullopt;
  return std::string(node ? node->hostName : newNode->hostName);
}

}  // namespace hw
