#pragma once
// The node detail dialog: what the operator tells the program about one known node. It reads
// the node once on opening and writes it back in one locked edit of the store at "設定(&S)".
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "model/records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace hw {
class CDataTree;
}

namespace hw::ui {

class CNodeListView;
class CNodeTreeView;

class CNodeDetailDialog : public QDialog {
 public:
  static constexpr int kStored = 1;
  static constexpr int kClosed = 2;

  CNodeDetailDialog(CDataTree& tree, RecordId node, QWidget* parent);
  ~CNodeDetailDialog() override;

  // "監視項目を追加(&A)" (the selection dialog opens modal) and "設定(&S)".
  void AddWatchItem();
  void Store();

  QTreeWidget* WatchList() const { return watchList_; }
  void reject() override { done(kClosed); }

 private:
  void FillWatchList(const CItemNode& node);
  void AppendServiceRow(const QString& name, int port, bool checked);
  void ApplyWatchRule();
  void UpdateDeleteButton();
  void DeleteWatchItem();

  CDataTree& tree_;
  const RecordId id_;
  std::unique_ptr<CItemNode> original_;  // the node as it was on opening
  QComboBox* nodeType_;
  QPlainTextEdit* memo_;
  QCheckBox* dhcp_;
  QLineEdit* remote_;
  QCheckBox* watch_;
  QTreeWidget* watchList_;
  QPushButton* add_;
  QPushButton* delete_;
};

// Makes a part of the dialog (the node's alarm, its availability).
using NodeDetailSection = std::function<QWidget*(QWidget* parent)>;

// Opens the dialog on the node of that id, owned by the active window; true after "設定(&S)".
// The sections' widgets are shown above the buttons, in their order.
bool OpenNodeDetail(CDataTree& tree, RecordId node, QWidget* fallbackOwner,
                    const std::vector<NodeDetailSection>& sections = {});

// Lists the tree's watch group again after an edit (the edited node's row redraws on the
// store's announcement), keeping the edited node current where the group still lists it.
void RefreshEditedNode(RecordId node, CNodeListView& list, CNodeTreeView& treeView);

}  // namespace hw::ui
