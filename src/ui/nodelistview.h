#pragma once
// The node list: one row per known node of the tree's selected group; the node commands act on
// its selected row.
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
  explicit CNodeListModel(QObject* parent);

 protected:
  QString CellText(const CItemNode& node, int column) const override;
  QIcon CellIcon(const Row& row, int column) const override;
};

class CNodeListView : public QTreeView, public INodeListView {
 public:
  using NodeCommand = std::function<void(CItemNode& node)>;

  CNodeListView(CDataTree& tree, QWidget* parent);
  ~CNodeListView() override;

  // INodeListView
  void DeleteAllRows() override;
  void AppendRow(CItemNode* node, int statusImage) override;
  void SelectFirstRow() override;
  void SetRowState(CItemNode* node, int statusImage) override;
  void RefreshRow(CItemNode* node) override;

  // Every row's status image := its node's watch state (at the end of watch mode).
  void ResetRowStates();
  CItemNode* SelectedNode();
  int RowCount() { return model_->RowCount(); }
  CItemNode* NodeAt(int row) { return model_->RecordAt(row); }
  int StatusImageAt(int row);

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

  CDataTree& tree_;
  CNodeListModel* model_;
  std::map<int, NodeCommand> handlers_;
  std::function<void()> beforeDelete_;
};

}  // namespace hw::ui
