#include "ui/watchitemselectdialog.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTreeWidget>

#include "model/datatree.h"
#include "ui/messagebox.h"
#include "ui/portsearchlist.h"
#include "ui/reportlist.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {
constexpr int kServiceIndexRole = Qt::UserRole;
}

CWatchItemSelectDialog::CWatchItemSelectDialog(const CDataTree& tree, std::set<int> listedPorts,
                                               QWidget* parent)
    : QDialog(parent),
      list_(new CPortSearchList(this)),
      add_(new QPushButton(Tr("WatchItemSelectDialog", "追加(&A)"), this)),
      listedPorts_(std::move(listedPorts)) {
  setObjectName("selServiceDialog");
  setWindowTitle(Tr("WatchItemSelectDialog", "追加する監視項目を選択してください"));
  setSizeGripEnabled(true);
  list_->setObjectName("serviceList");
  SetUpReportList(list_, {{QT_TRANSLATE_NOOP("Columns", "ポート番号"), 65, Qt::AlignRight},
                          {QT_TRANSLATE_NOOP("Columns", "サービス名称"), 95, Qt::AlignLeft},
                          {QT_TRANSLATE_NOOP("Columns", "説明"), 220, Qt::AlignLeft}});
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Copies: what the dialog hands back never points into the store.
  std::vector<CItemPScan*> sorted = tree.SortedServices();
  services_.reserve(sorted.size());
  for (const CItemPScan* service : sorted) {
    auto* row = new QTreeWidgetItem(list_);
    row->setText(0, QString::number(service->port));
    row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(1, FieldQs(service->serviceName));
    row->setText(2, FieldQs(service->description));
    row->setData(0, kServiceIndexRole, static_cast<int>(services_.size()));
    services_.push_back(*service);
  }
  add_->setObjectName("add");
  add_->setEnabled(false);
  auto* cancel = new QPushButton(Tr("WatchItemSelectDialog", "キャンセル(&C)"), this);
  cancel->setObjectName("cancel");

  auto* layout = new QGridLayout(this);
  layout->addWidget(list_, 0, 0, 1, 3);
  layout->setColumnStretch(0, 1);
  layout->setRowStretch(0, 1);
  layout->addWidget(add_, 1, 1);
  layout->addWidget(cancel, 1, 2);
  resize(440, 300);

  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { if (!list_->selectedItems().isEmpty()) add_->setEnabled(true); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
  connect(add_, &QPushButton::clicked, this, [this] { Choose(); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

void CWatchItemSelectDialog::Choose() {
  QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) {
    done(2);
    return;
  }
  const CItemPScan& service = services_[selected.front()->data(0, kServiceIndexRole).toInt()];
  // A second item of the same port would only be checked twice and reported twice.
  if (listedPorts_.count(service.port)) {
    const QString text = Tr("WatchItemSelectDialog",
                            "ポート %1 (%2) はすでに監視項目にあります。別のサービスを選択してください。")
                             .arg(QString::number(service.port), FieldQs(service.serviceName));
    ShowMessageBox({this, text.toStdString(), Tr("WatchItemSelectDialog", "入力エラー").toStdString(),
                    MessageIcon::Warning, MessageButtons::Ok});
    return;
  }
  chosen_ = service;
  done(1);
}

}  // namespace hw::ui
