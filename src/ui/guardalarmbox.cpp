#include "ui/guardalarmbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "guard/arpguard.h"
#include "ui/uitext.h"

namespace hw::ui {

CGuardAlarmBox::CGuardAlarmBox(CArpGuard& guard, RecordId node, QWidget* parent)
    : QGroupBox(Tr("GuardAlarmBox", "警告"), parent), guard_(guard), node_(node) {
  setObjectName("guardAlarm");
  text_ = new QLabel(this);
  text_->setObjectName("guardAlarmText");
  text_->setTextFormat(Qt::PlainText);  // it quotes what the segment said
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* acknowledge = new QPushButton(Tr("GuardAlarmBox", "確認"), this);
  acknowledge->setObjectName("acknowledgeAlarm");
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addWidget(acknowledge, 0, Qt::AlignTop);
  connect(acknowledge, &QPushButton::clicked, this, [this] { guard_.Acknowledge(node_); });
  connect(&guard_, &CArpGuard::AlarmChanged, this, [this](RecordId id) {
    if (id == node_) Refresh();
  });
  Refresh();
}

void CGuardAlarmBox::Refresh() {
  const GuardAlarm* alarm = guard_.OpenAlarm(node_);
  setVisible(alarm != nullptr);
  text_->setText(alarm ? Qs(AlarmText(*alarm)) : QString());
}

}  // namespace hw::ui
