#pragma once
// Records what a profile store announces, in the order it announced it.
#include <QObject>
#include <string>
#include <utility>
#include <vector>

#include "model/datatree.h"

namespace hw::test {

struct StoreAnnouncements {
  explicit StoreAnnouncements(CDataTree& store) {
    auto note = [this](const char* kind, RecordId id) { log.emplace_back(kind, id); };
    QObject::connect(&store, &CDataTree::NodeAdded, &context, [=](RecordId id) { note("node added", id); });
    QObject::connect(&store, &CDataTree::NodeChanged, &context, [=](RecordId id) { note("node changed", id); });
    QObject::connect(&store, &CDataTree::NodesRemoved, &context, [=](const std::vector<RecordId>& ids) {
      for (RecordId id : ids) note("node removed", id);
    });
    QObject::connect(&store, &CDataTree::WatchStatusChanged, &context,
                     [this](RecordId id, WatchStatus status) { states.emplace_back(id, status); });
    QObject::connect(&store, &CDataTree::NewNodeAdded, &context, [=](RecordId id) { note("new node added", id); });
    QObject::connect(&store, &CDataTree::NewNodeChanged, &context, [=](RecordId id) { note("new node changed", id); });
    QObject::connect(&store, &CDataTree::NewNodesRemoved, &context, [=](const std::vector<RecordId>& ids) {
      for (RecordId id : ids) note("new node removed", id);
    });
    QObject::connect(&store, &CDataTree::NewNodesCleared, &context, [=] { note("new nodes cleared", 0); });
    QObject::connect(&store, &CDataTree::SegmentAdded, &context, [=](RecordId id) { note("segment added", id); });
    QObject::connect(&store, &CDataTree::WorkgroupAdded, &context, [=](RecordId id, WorkgroupOrigin origin) {
      note(origin == WorkgroupOrigin::Nodes ? "workgroup from nodes" : "workgroup from a name", id);
    });
    QObject::connect(&store, &CDataTree::Reset, &context, [=] { note("reset", 0); });
  }

  // The ids announced with that kind, in order.
  std::vector<RecordId> Ids(const std::string& kind) const {
    std::vector<RecordId> ids;
    for (const auto& [k, id] : log)
      if (k == kind) ids.push_back(id);
    return ids;
  }
  void Clear() {
    log.clear();
    states.clear();
  }

  QObject context;  // ends the connections with the recorder
  std::vector<std::pair<std::string, RecordId>> log;
  std::vector<std::pair<RecordId, WatchStatus>> states;  // the display states announced
};

}  // namespace hw::test
