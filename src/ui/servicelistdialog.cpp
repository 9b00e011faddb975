#include "ui/servicelistdialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "model/datatree.h"
#include "ui/messagebox.h"
#include "ui/portsearchlist.h"
#include "ui/reportlist.h"
#include "ui/serviceeditdialog.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {

constexpr int kDescriptionColumn = 2;

// A row owns the dialog's copy of its service; deleting the row destroys the copy.
class CServiceRow : public QTreeWidgetItem {
 public:
  explicit CServiceRow(const CItemPScan& service) : copy(service) {}
  CItemPScan copy;
};

bool Confirmed(QWidget* parent, const QString& question) {
  return ShowMessageBox({parent, question.toStdString(), Tr("ServiceListDialog", "確認").toStdString(),
                         MessageIcon::Question, MessageButtons::YesNo}) == MessageAnswer::Yes;
}

}  // namespace

CServiceListDialog::CServiceListDialog(CDataTree& tree, QWidget* parent)
    : QDialog(parent), tree_(tree), list_(new CPortSearchList(this)) {
  setObjectName("serviceListDialog");
  setWindowTitle(Tr("ServiceListDialog", "TCPサービス一覧設定"));
  setSizeGripEnabled(true);
  list_->setObjectName("serviceList");
  SetUpReportList(list_, {{QT_TRANSLATE_NOOP("Columns", "ポート番号"), 80, Qt::AlignRight},
                          {QT_TRANSLATE_NOOP("Columns", "サービス名称"), 110, Qt::AlignLeft},
                          {QT_TRANSLATE_NOOP("Columns", "説明"), 265, Qt::AlignLeft}});
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const CItemPScan* service : tree_.SortedServices()) {
    auto* row = new CServiceRow(*service);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, service->scanEnabled == 1 ? Qt::Checked : Qt::Unchecked);
    ShowRow(row);
    list_->addTopLevelItem(row);
  }

  auto* add = new QPushButton(Tr("ServiceListDialog", "追加(&A)"), this);
  add->setObjectName("add");
  edit_ = new QPushButton(Tr("ServiceListDialog", "編集(&E)"), this);
  edit_->setObjectName("edit");
  delete_ = new QPushButton(Tr("ServiceListDialog", "削除(&D)"), this);
  delete_->setObjectName("delete");
  SetRowButtons(false);
  auto* store = new QPushButton(Tr("ServiceListDialog", "設定(&S)"), this);
  store->setObjectName("store");
  auto* close = new QPushButton(Tr("ServiceListDialog", "閉じる(&C)"), this);
  close->setObjectName("close");

  // The list takes every new pixel; the row buttons and note stay at the bottom edge, the
  // dialog's own buttons at the lower right corner.
  auto* note = new QLabel(
      Tr("ServiceListDialog", "※チェックを外したものは、ポートスキャン時にスキャン対象から外します。"), this);
  note->setWordWrap(true);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(add);
  bottom->addWidget(edit_);
  bottom->addWidget(delete_);
  bottom->addStretch();
  bottom->addWidget(store);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(note);
  layout->addLayout(bottom);
  resize(720, 420);

  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { if (FirstSelected()) SetRowButtons(true); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditService(); });
  connect(add, &QPushButton::clicked, this, [this] { AddService(); });
  connect(edit_, &QPushButton::clicked, this, [this] { EditService(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteService(); });
  connect(store, &QPushButton::clicked, this, [this] { Store(); });
  connect(close, &QPushButton::clicked, this, [this] { Close(); });
}

CItemPScan& CServiceListDialog::CopyOf(QTreeWidgetItem* row) { return static_cast<CServiceRow*>(row)->copy; }

bool CServiceListDialog::PortTaken(int32_t port, const QTreeWidgetItem* except) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = list_->topLevelItem(i);
    if (row != except && CopyOf(row).port == port) return true;
  }
  return false;
}

QTreeWidgetItem* CServiceListDialog::FirstSelected() const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->isSelected()) return list_->topLevelItem(i);
  return nullptr;
}

void CServiceListDialog::ShowRow(QTreeWidgetItem* row) {
  const CItemPScan& service = CopyOf(row);
  row->setText(0, QString::number(service.port));
  row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  row->setText(1, FieldQs(service.serviceName));
  row->setText(2, FieldQs(service.description));
}

void CServiceListDialog::SetRowButtons(bool enabled) {
  edit_->setEnabled(enabled);
  delete_->setEnabled(enabled);
}

void CServiceListDialog::AddService() {
  CServiceEditDialog editor(*this, nullptr, this);
  if (editor.exec() != 1) return;
  auto* row = new CServiceRow(editor.Service());
  row->copy.sequence = 0;  // the container numbers a new service
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  row->setCheckState(0, Qt::Checked);
  ShowRow(row);
  int at = 0;
  while (at < list_->topLevelItemCount() && CopyOf(list_->topLevelItem(at)).port <= row->copy.port) ++at;
  list_->insertTopLevelItem(at, row);
  changed_ = true;
}

void CServiceListDialog::EditService() {
  QTreeWidgetItem* row = FirstSelected();
  if (!row) return;
  CServiceEditDialog editor(*this, row, this);
  if (editor.exec() != 1) return;
  CopyOf(row) = editor.Service();
  ShowRow(row);  // the row keeps its place even when its port changed
  changed_ = true;
}

void CServiceListDialog::DeleteService() {
  QTreeWidgetItem* row = FirstSelected();
  if (!row) return;
  const CItemPScan& service = CopyOf(row);
  const QString question = Tr("ServiceListDialog", "%1 :%2 を削除してよろしいですか？")
                               .arg(QString::number(service.port), FieldQs(service.serviceName));
  if (!Confirmed(this, question)) return;
  delete row;
  SetRowButtons(false);
  changed_ = true;
}

void CServiceListDialog::Store() {
  // The check boxes are read only here.
  std::vector<CItemPScan> services;
  services.reserve(list_->topLevelItemCount());
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = list_->topLevelItem(i);
    services.push_back(CopyOf(row));
    services.back().scanEnabled = row->checkState(0) == Qt::Checked ? 1 : 0;
  }
  // Workers hold copies of the services (ServiceCopies), never the records replaced here.
  tree_.ReplaceServices(services);
  done(kStored);
}

void CServiceListDialog::Close() {
  if (changed_ && !Confirmed(this, Tr("ServiceListDialog", "編集した内容が破棄されます。よろしいですか？")))
    return;
  done(kClosed);
}

void CServiceListDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int width = e->size().width();
  list_->setColumnWidth(kDescriptionColumn, width < 506 ? 265 : width - 240);
}

bool OpenServiceList(CDataTree& tree, QWidget* fallbackOwner) {
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : fallbackOwner;
  CServiceListDialog dialog(tree, owner);
  return dialog.exec() == CServiceListDialog::kStored;
}

}  // namespace hw::ui
