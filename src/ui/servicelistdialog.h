#pragma once
// The TCP service list dialog: works on its own copies of the services and hands them to the
// store only at "設定(&S)", so a port scan or watch running meanwhile keeps its own copies.
#include <QDialog>

#include "model/records.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hw {
class CDataTree;
}

namespace hw::ui {

class CServiceListDialog : public QDialog {
 public:
  static constexpr int kStored = 1;
  static constexpr int kClosed = 2;

  CServiceListDialog(CDataTree& tree, QWidget* parent);

  // True when a row other than `except` holds a service on that port.
  bool PortTaken(int32_t port, const QTreeWidgetItem* except) const;

  // The buttons' actions; add and edit open the edit dialog modal.
  void AddService();
  void EditService();
  void DeleteService();
  void Store();
  void Close();

  QTreeWidget* List() const { return list_; }
  // The copy a row stands for.
  static CItemPScan& CopyOf(QTreeWidgetItem* row);
  bool Changed() const { return changed_; }

  void reject() override { Close(); }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QTreeWidgetItem* FirstSelected() const;
  void ShowRow(QTreeWidgetItem* row);
  void SetRowButtons(bool enabled);

  CDataTree& tree_;
  QTreeWidget* list_;
  QPushButton* edit_;
  QPushButton* delete_;
  bool changed_ = false;
};

// Opens the dialog owned by the active window; true after "設定(&S)".
bool OpenServiceList(CDataTree& tree, QWidget* fallbackOwner);

}  // namespace hw::ui
