#include "ui/serviceeditdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "ui/cp932input.h"
#include "ui/messagebox.h"
#include "ui/servicelistdialog.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {
}  // namespace

CServiceEditDialog::CServiceEditDialog(const CServiceListDialog& list, QTreeWidgetItem* row,
                                       QWidget* parent)
    : QDialog(parent), list_(list), row_(row) {
  setObjectName("serviceEditDialog");
  setWindowTitle(Tr("ServiceEditDialog", "TCPサービス情報"));
  if (row_) service_ = CServiceListDialog::CopyOf(row_);
  port_ = new QLineEdit(this);
  port_->setObjectName("port");
  port_->setMaxLength(5);
  port_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), port_));
  name_ = new QLineEdit(this);
  name_->setObjectName("serviceName");
  LimitCp932Bytes(name_, kServiceNameMax);
  description_ = new QLineEdit(this);
  description_->setObjectName("description");
  LimitCp932Bytes(description_, kDescriptionMax);
  if (row_) {
    port_->setText(QString::number(service_.port));
    name_->setText(FieldQs(service_.serviceName));
    description_->setText(FieldQs(service_.description));
  }

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("ok");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Tr("ServiceEditDialog", "キャンセル"), this);
  cancel->setObjectName("cancel");
  auto* form = new QFormLayout;
  form->addRow(Tr("ServiceEditDialog", "ポート番号"), port_);
  form->addRow(Tr("ServiceEditDialog", "サービス名称"), name_);
  form->addRow(Tr("ServiceEditDialog", "説明"), description_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  resize(360, sizeHint().height());

  connect(ok, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

void CServiceEditDialog::TryAccept() {
  auto refuse = [this](const QString& text) {
    ShowMessageBox({this, text.toStdString(), Tr("ServiceEditDialog", "入力エラー").toStdString(),
                    MessageIcon::Warning, MessageButtons::Ok});
  };
  // An empty or non-numeric field reads as 0.
  bool numeric = false;
  const int port = port_->text().toInt(&numeric);
  if (!numeric || port < 1 || port > 65535) {
    refuse(Tr("ServiceEditDialog", "ポート番号は 1 ～ 65535 までの数値を入力してください。"));
    return;
  }
  if (list_.PortTaken(port, row_)) {
    refuse(Tr("ServiceEditDialog",
              "すでに同じポート番号のサービスが登録されています。別のポート番号を指定してください。"));
    return;
  }
  if (name_->text().isEmpty()) {
    refuse(Tr("ServiceEditDialog", "サービス名称は必ず入力してください。"));
    return;
  }
  std::optional<std::string> name = Cp932OrRefuse(this, name_->text(), Tr("ServiceEditDialog", "サービス名称"));
  if (!name) return;
  std::optional<std::string> description = Cp932OrRefuse(this, description_->text(), Tr("ServiceEditDialog", "説明"));
  if (!description) return;
  if (!row_) service_.scanEnabled = 1;
  service_.port = port;
  service_.serviceName = *name;
  service_.description = *description;
  done(1);
}

}  // namespace hw::ui
