#pragma once
// The watch-item selection dialog: picks one service of the service list, sorted by port.
#include <QDialog>
#include <optional>
#include <vector>

#include "model/records.h"

class QPushButton;
class QTreeWidget;

namespace hw {
class CDataTree;
}

namespace hw::ui {

class CSelServiceDlg : public QDialog {
 public:
  CSelServiceDlg(const CDataTree& tree, QWidget* parent);

  // After result 1: a copy of the chosen service.
  const std::optional<CItemPScan>& Chosen() const { return chosen_; }
  QTreeWidget* List() const { return list_; }

  void reject() override { done(2); }

 private:
  void Choose();

  QTreeWidget* list_;
  QPushButton* add_;
  std::vector<CItemPScan> services_;  // one per row, in row order
  std::optional<CItemPScan> chosen_;
};

}  // namespace hw::ui
