#pragma once
// The node tree: all nodes, the IP segments, the workgroups and the watched nodes by state.
// Its segment and workgroup branches follow the store's announcements; selecting a group hands
// the group to the node list.
#include <QTreeWidget>
#include <functional>

#include "model/records.h"
#include "ui/nodegroup.h"

namespace hw {
class CDataTree;
enum class WorkgroupOrigin;
}

namespace hw::ui {

class CNodeTreeView : public QTreeWidget {
 public:
  // What an item stands for.
  enum class Group { AllNodes, Segments, Workgroups, Segment, Workgroup, Watched, Up, Down, ServiceStopped };

  CNodeTreeView(CDataTree& tree, QWidget* parent);

  // Receives the group of each selection.
  void SetGroupSink(std::function<void(const NodeGroup&)> sink) { groupSink_ = std::move(sink); }
  void SelectAllNodes();

  void SelectWatchedNodes();
  void Select(Group group);
  QTreeWidgetItem* Root(Group group) const;
  // Lists the selected watch group's nodes again (after an edit changed who belongs there);
  // false when no watch group is selected.
  bool ReshowWatchGroup();

 private:
  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, Group group, const QString& text,
                           const QIcon& icon, RecordId record = 0);
  void OnCurrentChanged(QTreeWidgetItem* item);
  void AppendSegment(RecordId id);
  void AppendWorkgroup(RecordId id, WorkgroupOrigin origin);
  // Drops the segment and workgroup items and reads them from the store again.
  void Rebuild();
  void ShowGroup(NodeGroup::Kind kind, RecordId record = 0, WatchStatus status = WatchStatus::Unknown);

  CDataTree& tree_;
  QTreeWidgetItem* allNodes_;
  QTreeWidgetItem* segments_;
  QTreeWidgetItem* workgroups_;
  QTreeWidgetItem* watched_;
  QTreeWidgetItem* up_;
  QTreeWidgetItem* down_;
  QTreeWidgetItem* stopped_;
  std::function<void(const NodeGroup&)> groupSink_;
};

}  // namespace hw::ui
