#pragma once
// The node list: one row per known node of the tree's selected group; the node commands act on
// its selected row.
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <functional>
#include <map>

#include "core/views.h"
#include "model/records.h"
#include "ui/recordrowmodel.h"

namespace hw {
class CDataTree;
}

namespace hw::ui {

class CNodeListModel : public CRecordRowModel<CItemNode> {
 public:
  CNodeListModel(const CDataTree& tree, QObject* parent);

 protected:
  const CItemNode* Resolve(RecordId id) const override;
  QString CellText(const CItemNode& node, int column) const override;
  QIcon CellIcon(const CItemNode& node, const Row& row, int column) const override;
  QVariant CellData(const CItemNode& node, int column, int role) const override;
  // The status column explains its icons: the header what they stand for, a cell its own.
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const CDataTree& tree_;
};

// The node list's order and filter: a clicked header sorts by its column (addresses as
// numbers, the status column by state, the rest as text in the locale's order); the filter
// keeps the rows whose shown texts or memo hold the typed text.
class CNodeListProxy : public QSortFilterProxyModel {
 public:
  CNodeListProxy(CNodeListModel* model, const CDataTree& tree, QObject* parent);
  void SetFilterText(const QString& text);

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  CNodeListModel* model_;
  const CDataTree& tree_;
  QString filter_;
};

class CNodeListView : public QTreeView, public INodeListView {
 public:
  // A command gets the selected row's node for the length of the call; edits go through the
  // store.
  using NodeCommand = std::function<void(const CItemNode& node)>;

  CNodeListView(CDataTree& tree, QWidget* parent);
  ~CNodeListView() override;

  // INodeListView
  void DeleteAllRows() override;
  void AppendRow(const CItemNode& node, int statusImage) override;
  void SelectFirstRow() override;
  void SetRowState(const CItemNode& node, int statusImage) override;
  void RefreshRow(const CItemNode& node) override;

  // Every row's status image := its node's watch state (at the end of watch mode).
  void ResetRowStates();
  // The node of the selected row as it is now; none without a row or once it has gone.
  const CItemNode* SelectedNode();
  // The node of the current row, which a click makes current before it selects the row.
  const CItemNode* CurrentNode();
  RecordId CurrentNodeId();
  // Makes the node's row current and selected; false when the list has no row for it.
  bool SelectNode(RecordId id);
  bool Lists(RecordId id) const { return model_->RowOf(id) >= 0; }
  int RowCount() { return model_->RowCount(); }
  const CItemNode* NodeAt(int row) { return model_->RecordAt(row); }
  RecordId NodeIdAt(int row) { return model_->IdAt(row); }
  int StatusImageAt(int row);
  // The ids of the rows as shown (filtered and sorted), top to bottom.
  std::vector<RecordId> ShownNodeIds();
  int ShownRowCount() const { return proxy_->rowCount(); }
  void SetFilterText(const QString& text) { proxy_->SetFilterText(text); }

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

  CDataTree& tree_;
  CNodeListModel* model_;
  CNodeListProxy* proxy_;
  std::map<int, NodeCommand> handlers_;
  std::function<void()> beforeDelete_;
};

}  // namespace hw::ui
