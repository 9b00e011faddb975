#include "ui/interfacebar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/globaldata.h"
#include "net/addresstext.h"
#include "ui/icons.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {
QLineEdit* ReadOnlyField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::ClickFocus);  // the window opens with the node list in focus
  field->setMinimumWidth(60);
  return field;
}
}  // namespace

CInterfaceBar::CInterfaceBar(CGlobalDataStorage& gds, QWidget* parent) : QWidget(parent), gds_(gds) {
  setObjectName("interfaceBar");
  setFixedHeight(kHeight);
  list_ = new QComboBox(this);
  list_->setObjectName("interfaceList");
  list_->setIconSize(QSize(16, 16));
  list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  list_->setMinimumContentsLength(10);
  address_ = ReadOnlyField("interfaceAddress", this);
  netmask_ = ReadOnlyField("interfaceNetmask", this);
  mac_ = ReadOnlyField("interfaceMac", this);
  deviceName_ = ReadOnlyField("interfaceDeviceName", this);
  deviceName_->hide();

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 3, 6, 3);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->addWidget(new QLabel("NIC", this), 0, 0);
  grid->addWidget(list_, 0, 1, 1, 4);
  grid->addWidget(new QLabel(Tr("InterfaceBar", "IP/ネットマスク"), this), 1, 0);
  grid->addWidget(address_, 1, 1);
  grid->addWidget(netmask_, 1, 2);
  grid->addWidget(new QLabel(Tr("InterfaceBar", "MACアドレス"), this), 1, 3, Qt::AlignRight);
  grid->addWidget(mac_, 1, 4);
  for (int column = 1; column <= 4; ++column) grid->setColumnStretch(column, 1);

  for (size_t i = 0; i < gds_.pairs.size(); ++i)
    list_->addItem(Icon(IconId::NetworkCard), Qs(gds_.pairs[i].description), int(i));
  int current = gds_.SelectedIndex() >= 0 ? gds_.SelectedIndex() : 0;
  if (!gds_.pairs.empty()) {
    list_->setCurrentIndex(current);
    SelectInterface(current);
  }
  connect(list_, &QComboBox::activated, this, [this](int index) { SelectInterface(index); });
}

void CInterfaceBar::SelectInterface(int index) {
  gds_.SelectPair(index);
  std::optional<InterfacePair> pair = gds_.SelectedPair();
  if (!pair) return;
  deviceName_->setText(Qs(pair->deviceName));
  mac_->setText(Qs(MacToText(pair->mac.data())));
  address_->setText(Qs(pair->deviceAddress));
  netmask_->setText(Qs(pair->deviceNetmask));
}

void CInterfaceBar::SetListEnabled(bool enabled) { list_->setEnabled(enabled); }

}  // namespace hw::ui
