#pragma once
// The node tree: all nodes, the IP segments, the workgroups, the watched nodes by state and
// the nodes with an open ARP guard alarm. Its segment and workgroup branches follow the
// store's announcements, its alarm branch the guard's; selecting a group hands the group to
// the node list.
#include <QPointer>
#include <QTreeWidget>
#include <functional>

#include "model/records.h"
#include "ui/nodegroup.h"

namespace hw {
class CArpGuard;
class CDataTree;
enum class WorkgroupOrigin;
}

namespace hw::ui {

class CNodeTreeView : public QTreeWidget {
 public:
  // What an item stands for.
  enum class Group {
    AllNodes, Segments, Workgroups, Segment, Workgroup, Watched, Up, Down, ServiceStopped,
    Alarmed, AlarmedNode,
  };

  CNodeTreeView(CDataTree& tree, QWidget* parent);

  // Receives the group of each selection.
  void SetGroupSink(std::function<void(const NodeGroup&)> sink) { groupSink_ = std::move(sink); }
  // Lists each node with an open alarm of the guard under "警告", as the alarms open and close.
  void FollowGuard(const CArpGuard& guard);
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
  // Adds, updates or drops the node's item under "警告" as its alarm and the node now are.
  void FollowAlarm(RecordId id);
  void FollowAlarms();
  QTreeWidgetItem* AlarmItem(RecordId id) const;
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
  QTreeWidgetItem* alarmed_;
  // Weak: the window closes its views after its guard has gone.
  QPointer<const CArpGuard> guard_;
  std::function<void(const NodeGroup&)> groupSink_;
};

}  // namespace hw::ui
