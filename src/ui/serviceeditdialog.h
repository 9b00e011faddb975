#pragma once
// The service edit dialog: enters a new service or changes a copy of the service list dialog,
// checking the port range, a duplicate port and the name, in that order.
#include <QDialog>

#include "model/records.h"

class QLineEdit;
class QTreeWidgetItem;

namespace hw::ui {

class CServiceListDialog;

class CServiceEditDialog : public QDialog {
 public:
  // row: the list dialog's row being edited, or none for a new service.
  CServiceEditDialog(const CServiceListDialog& list, QTreeWidgetItem* row, QWidget* parent);

  // "OK": the checks; on success the result is 1 and Service() holds the entry.
  void TryAccept();
  // The new service, or the edited row's copy with the fields applied.
  const CItemPScan& Service() const { return service_; }

  void reject() override { done(2); }

 private:
  const CServiceListDialog& list_;
  QTreeWidgetItem* row_;
  CItemPScan service_;
  QLineEdit* port_;
  QLineEdit* name_;
  QLineEdit* description_;
};

}  // namespace hw::ui
