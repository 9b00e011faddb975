#pragma once
// The node list: one row per known node of the tree's selected group; the node commands act on
// its selected row. The rows follow the store's announcements; the group is the proxy's filter.
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <functional>
#include <map>

#include "model/records.h"
#include "ui/nodegroup.h"
#include "ui/recordrowmodel.h"

namespace hw {
class CArpGuard;
class CDataTree;
}

namespace hw::ui {

// One row per node of the store, in container order. A node with an open ARP guard alarm
// shows the warning mark in its first cell and the alarm in the tooltip of each cell.
class CNodeListModel : public CRecordRowModel<CItemNode> {
 public:
  CNodeListModel(const CDataTree& tree, QObject* parent);
  // Every row's status image := imageOf its node, read under the store's lock.
  void SetAllImages(const std::function<int(const CItemNode&)>& imageOf);
  void SetGuard(const CArpGuard* guard);
  bool Alarmed(RecordId id) const;

 protected:
  const CItemNode* Resolve(RecordId id) const override;
  QString CellText(const CItemNode& node, int column) const override;
  QIcon CellIcon(const CItemNode& node, const Row& row, int column) const override;
  QVariant CellData(const CItemNode& node, int column, int role) const override;
  // The status column explains its icons: the header what they stand for, a cell its own.
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void AppendAll();
  void RemoveAll(const std::vector<RecordId>& ids);
  // The tooltip of a node's open alarm; empty without one.
  QString AlarmToolTip(RecordId id) const;

  const CDataTree& tree_;
  // Weak: the window closes its views after its guard has gone.
  QPointer<const CArpGuard> guard_;
};

// The node list's order and filter: a clicked header sorts by its column (addresses as
// numbers, the status column by state, the rest as text in the locale's order); the filter
// keeps the rows of the group's nodes whose shown texts, IPv6 addresses or memo hold the typed
// text. A watch state group goes by the state a row shows, so a row joins or leaves it as its
// state changes; the alarmed group likewise as the node's alarm opens and closes.
class CNodeListProxy : public QSortFilterProxyModel {
 public:
  CNodeListProxy(CNodeListModel* model, const CDataTree& tree, QObject* parent);
  void SetFilterText(const QString& text);
  void SetGroup(const NodeGroup& group);

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  bool InGroup(const CItemNode& node, int sourceRow) const;
  bool HoldsText(const CItemNode& node, int sourceRow) const;
  std::string Ipv6SortKeyAt(int sourceRow) const;

  CNodeListModel* model_;
  const CDataTree& tree_;
  QString filter_;
  NodeGroup group_;
};

class CNodeListView : public QTreeView {
 public:
  // A command gets the selected row's node for the length of the call; edits go through the
  // store.
  using NodeCommand = std::function<void(const CItemNode& node)>;

  CNodeListView(CDataTree& tree, QWidget* parent);

  // Lists the group's nodes, each row showing its node's display state, from the first row.
  void ShowGroup(const NodeGroup& group);
  void SelectFirstRow();
  // A row's status image is its WatchStatus as a number, -1 none. A current row that leaves
  // the shown group with it hands the current row to the first one, as a new listing does.
  void SetRowState(RecordId id, WatchStatus status);

  // Every row's status image := its node's watch state (at the end of watch mode).
  void ResetRowStates();
  // The node of the selected row as it is now; none without a row or once it has gone.
  const CItemNode* SelectedNode();
  // The node of the current row, which a click makes current before it selects the row.
  const CItemNode* CurrentNode();
  RecordId CurrentNodeId();
  // Makes the node's row current and selected; false when the list has no row for it.
  bool SelectNode(RecordId id);
  // Whether a shown row is the node's.
  bool Lists(RecordId id);
  // Shown rows, top to bottom.
  int RowCount();
  const CItemNode* NodeAt(int row);
  RecordId NodeIdAt(int row);
  int StatusImageAt(int row);
  // The ids of the rows as shown (filtered and sorted), top to bottom.
  std::vector<RecordId> ShownNodeIds();
  int ShownRowCount() const { return proxy_->rowCount(); }
  void SetFilterText(const QString& text) { proxy_->SetFilterText(text); }
  // Marks the nodes with an open alarm of the guard, and lists them as the Alarmed group, as
  // their alarms open and close.
  void FollowGuard(const CArpGuard& guard);

  // The node commands; delete is the list's own, the others go to their handlers.
  void RunCommand(int id);
  void SetCommandHandler(int id, NodeCommand handler);
  // Runs before the selected nodes are destroyed, so other views drop what refers to them.
  void SetBeforeDelete(std::function<void()> hook) { beforeDelete_ = std::move(hook); }

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void DeleteSelected();
  // The model rows of the selection, ascending.
  std::vector<int> SelectedModelRows() const;
  // The model row of a shown row, or -1.
  int ModelRow(int shownRow);

  CDataTree& tree_;
  CNodeListModel* model_;
  CNodeListProxy* proxy_;
  std::map<int, NodeCommand> handlers_;
  std::function<void()> beforeDelete_;
};

}  // namespace hw::ui
