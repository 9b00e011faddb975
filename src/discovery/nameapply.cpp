#include "discovery/nameapply.h"

#include <mutex>

#include "core/globaldata.h"

namespace hw {
namespace {

template <class Record>
void SetName(Record* record, const AppliedName& applied) {
  if (!record) return;
  if (applied.group)
    CopyText(record->workgroup, applied.name);
  else
    CopyText(record->computerName, applied.name);
}

}  // namespace

std::optional<AppliedName> ApplyNameEntry(CDataTree& store, const std::string& address,
                                          const NameEntry& entry) {
  if (EntrySuffix(entry) != 0x00) return std::nullopt;
  AppliedName applied{EntryName(entry), EntryIsGroup(entry)};
  {
    // Workers copy node records under this lock.
    std::lock_guard lock(store.Mutex());
    applied.node = store.nodes.FindByKey(address.c_str());
    applied.newNode = store.newNodes.FindByKey(address.c_str());
    if (!applied.node && !applied.newNode) return std::nullopt;
    SetName(applied.node, applied);
    SetName(applied.newNode, applied);
  }
  if (applied.group) store.FindOrCreateWorkgroup(applied.name.c_str());
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (gds && gds->nodeList && applied.node) gds->nodeList->RefreshRow(applied.node);
  if (gds && gds->newNodeList && applied.newNode) gds->newNodeList->RefreshRow(applied.newNode);
  return applied;
}

}  // namespace hw
