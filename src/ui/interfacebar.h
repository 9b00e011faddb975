#pragma once
// The interface bar: the operator's choice of network interface and its address, netmask and
// MAC address.
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace hw {
class CGlobalDataStorage;
}

namespace hw::ui {

class CInterfaceBar : public QWidget {
 public:
  static constexpr int kHeight = 55;

  CInterfaceBar(CGlobalDataStorage& gds, QWidget* parent);
  // Makes the pair the selected interface and shows its fields.
  void SelectInterface(int index);
  // Disabled while the capture runs, so the interface cannot change under a scan or the watch.
  void SetListEnabled(bool enabled);

 private:
  CGlobalDataStorage& gds_;
  QComboBox* list_;
  QLineEdit* address_;
  QLineEdit* netmask_;
  QLineEdit* mac_;
  QLineEdit* deviceName_;  // kept filled, never shown
};

}  // namespace hw::ui
