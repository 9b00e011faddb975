#pragma once
// The node tree: all nodes, the IP segments, the workgroups and the watched nodes by state.
// Selecting a group refills the node list through the profile store.
#include <QTreeWidget>

#include "core/views.h"
#include "model/records.h"

namespace hw {
class CDataTree;
}

namespace hw::ui {

class CNodeTreeView : public QTreeWidget, public INodeTreeView {
 public:
  // What an item stands for.
  enum class Group { AllNodes, Segments, Workgroups, Segment, Workgroup, Watched, Up, Down, ServiceStopped };

  CNodeTreeView(CDataTree& tree, QWidget* parent);
  ~CNodeTreeView() override;

  // INodeTreeView
  void AppendSegment(const CItemIpSegment& segment) override;
  void AppendWorkgroup(const CItemWinGroup& group, const std::string& text) override;
  void SelectAllNodes() override;

  void SelectWatchedNodes();
  void Select(Group group);
  QTreeWidgetItem* Root(Group group) const;
  // Lists the selected watch group's nodes again (after an edit changed who belongs there);
  // false when no watch group is selected.
  bool ReshowWatchGroup();
  // The display state whose nodes the selected group lists (Ok, Down, サービス停止); 0 when
  // another item is selected.
  int SelectedWatchStatus() const;

 private:
  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, Group group, const QString& text,
                           const QIcon& icon, RecordId record = 0);
  void OnCurrentChanged(QTreeWidgetItem* item);

  CDataTree& tree_;
  QTreeWidgetItem* allNodes_;
  QTreeWidgetItem* segments_;
  QTreeWidgetItem* workgroups_;
  QTreeWidgetItem* watched_;
  QTreeWidgetItem* up_;
  QTreeWidgetItem* down_;
  QTreeWidgetItem* stopped_;
};

}  // namespace hw::ui
