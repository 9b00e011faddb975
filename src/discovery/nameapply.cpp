#include "discovery/nameapply.h"

#include "core/globaldata.h"

namespace hw {
namespace {

template <class Record>
void SetName(Record& record, const AppliedName& applied) {
  if (applied.group)
    CopyText(record.workgroup, applied.name);
  else
    CopyText(record.computerName, applied.name);
}

}  // namespace

std::optional<AppliedName> ApplyNameEntry(CDataTree& store, const std::string& address,
                                          const NameEntry& entry) {
  if (EntrySuffix(entry) != 0x00) return std::nullopt;
  AppliedName applied{EntryName(entry), EntryIsGroup(entry)};
  // The records stay valid on this thread until it removes them; the edits themselves run
  // under the store's lock, as workers copy node records.
  store.EditNode(address, [&applied](CItemNode& node) {
    SetName(node, applied);
    applied.node = &node;
  });
  store.EditNewNode(address, [&applied](CItemNewNode& node) {
    SetName(node, applied);
    applied.newNode = &node;
  });
  if (!applied.node && !applied.newNode) return std::nullopt;
  if (applied.group) store.FindOrCreateWorkgroup(applied.name.c_str());
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (gds && gds->nodeList && applied.node) gds->nodeList->RefreshRow(*applied.node);
  if (gds && gds->newNodeList && applied.newNode) gds->newNodeList->RefreshRow(*applied.newNode);
  return applied;
}

}  // namespace hw
