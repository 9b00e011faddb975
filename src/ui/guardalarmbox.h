#pragma once
// The node dialog's part for the ARP guard: the node's open alarm, and "確認" to close it. It
// follows the guard while the dialog is open, and hides while the node has no open alarm.
#include <QGroupBox>

#include "model/records.h"

class QLabel;

namespace hw {
class CArpGuard;
}

namespace hw::ui {

class CGuardAlarmBox : public QGroupBox {
 public:
  CGuardAlarmBox(CArpGuard& guard, RecordId node, QWidget* parent);

 private:
  void Refresh();

  CArpGuard& guard_;
  const RecordId node_;
  QLabel* text_;
};

}  // namespace hw::ui
