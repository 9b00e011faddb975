#pragma once
// The watch-item selection dialog: picks one service of the service list, sorted by port, that
// the node does not watch yet.
#include <QDialog>
#include <optional>
#include <set>
#include <vector>

#include "model/records.h"

class QPushButton;
class QTreeWidget;

namespace hw {
class CDataTree;
}

namespace hw::ui {

class CWatchItemSelectDialog : public QDialog {
 public:
  // listedPorts: the ports the node's watch list already holds; choosing one of them is refused.
  CWatchItemSelectDialog(const CDataTree& tree, std::set<int> listedPorts, QWidget* parent);

  // After result 1: a copy of the chosen service.
  const std::optional<CItemPScan>& Chosen() const { return chosen_; }
  QTreeWidget* List() const { return list_; }

  void reject() override { done(2); }

 private:
  void Choose();

  QTreeWidget* list_;
  QPushButton* add_;
  std::vector<CItemPScan> services_;  // one per row, in row order
  std::set<int> listedPorts_;
  std::optional<CItemPScan> chosen_;
};

}  // namespace hw::ui
