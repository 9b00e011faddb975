#include "ui/nodedetaildialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <vector>

#include "model/datatree.h"
#include "net/addresstext.h"
#include "ui/cp932input.h"
#include "ui/icons.h"
#include "ui/macmarks.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/reportlist.h"
#include "ui/uitext.h"
#include "ui/watchitemselectdialog.h"

namespace hw::ui {

namespace {

constexpr int kPortRole = Qt::UserRole;

// The ARP row and the service rows show the icons the watch-status list gives them.
QIcon WatchItemRowIcon(bool arp) { return Icon(arp ? IconId::Segment : IconId::PortScan); }

QLineEdit* ReadOnlyField(const char* name, const QString& text, QWidget* parent) {
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  return field;
}

// Every IPv6 address heard from the node, one a line, as plain text that can be copied.
QPlainTextEdit* Ipv6List(const std::vector<std::string>& addresses, QWidget* parent) {
  QStringList lines;
  for (const std::string& address : addresses) lines << QString::fromStdString(address);
  auto* list = new QPlainTextEdit(lines.join('\n'), parent);
  list->setObjectName("ipv6Addresses");
  list->setReadOnly(true);
  list->setFixedHeight(60);
  return list;
}

// The text for a record field: the stored text when the operator left the shown text as it
// was (a stored control character shows as '?', and must not become one), else the typed text.
std::optional<std::string> OneLineText(QWidget* parent, const QString& typed, std::string_view stored,
                                       const QString& fieldName) {
  if (typed == FieldQs(stored)) return std::string(stored);
  return Cp932OrRefuse(parent, typed, fieldName);
}

}  // namespace

CNodeDetailDialog::CNodeDetailDialog(CDataTree& tree, RecordId node, QWidget* parent)
    : QDialog(parent), tree_(tree), id_(node), original_(std::make_unique<CItemNode>()) {
  setObjectName("nodeDialog");
  setWindowTitle(Tr("NodeDetailDialog", "ノード詳細"));
  tree_.ReadNode(id_, [this](const CItemNode& n) { original_->CopyFrom(n); });
  const CItemNode& n = *original_;

  nodeType_ = new QComboBox(this);
  nodeType_->setObjectName("nodeType");
  nodeType_->setIconSize(QSize(16, 16));
  for (int i = 0; i < kNodeTypeCount; ++i) {
    const NodeType type = static_cast<NodeType>(i);
    nodeType_->addItem(NodeTypeIcon(type), Qs(ShownNodeTypeName(type)));
  }
  nodeType_->setCurrentIndex(IsKnownNodeType(n.nodeType) ? static_cast<int>(n.nodeType) : 0);

  auto* ip = new QLineEdit(FieldQs(n.ipAddress), this);
  ip->setObjectName("ipAddress");
  ip->setEnabled(false);
  memo_ = new QPlainTextEdit(MultiLineQs(n.memo), this);
  memo_->setObjectName("memo");
  memo_->setFixedHeight(60);
  dhcp_ = new QCheckBox(Tr("NodeDetailDialog", "DHCPによるアドレス割付ノード"), this);
  dhcp_->setObjectName("dhcpAssigned");
  dhcp_->setChecked(n.dhcpAssigned == 1);

  auto* info = new QGridLayout;
  int row = 0;
  auto addRow = [&](const QString& label, QWidget* field) {
    info->addWidget(new QLabel(label, this), row, 0, Qt::AlignTop);
    info->addWidget(field, row++, 1);
  };
  addRow(Tr("NodeDetailDialog", "ノードタイプ"), nodeType_);
  addRow(Tr("NodeDetailDialog", "IPアドレス"), ip);
  addRow(Tr("NodeDetailDialog", "IPv6アドレス"), Ipv6List(n.ipv6Addresses, this));
  addRow(Tr("NodeDetailDialog", "MACアドレス"), ReadOnlyField("macAddress", FieldQs(n.macAddress), this));
  QLineEdit* maker = ReadOnlyField("maker", MakerCellText(n.macAddress), this);
  if (IsRandomMac(n.macAddress)) maker->setToolTip(RandomMacToolTip());
  addRow(Tr("NodeDetailDialog", "ベンダー"), maker);
  addRow(Tr("NodeDetailDialog", "NetBIOS名"), ReadOnlyField("computerName", FieldQs(n.computerName), this));
  addRow(Tr("NodeDetailDialog", "ﾄﾞﾒｲﾝ/\nﾜｰｸｸﾞﾙｰﾌﾟ"), ReadOnlyField("workgroup", FieldQs(n.workgroup), this));
  addRow(Tr("NodeDetailDialog", "ホスト名"), ReadOnlyField("hostName", FieldQs(n.hostName), this));
  addRow(Tr("NodeDetailDialog", "最終応答"), ReadOnlyField("lastReply", Qs(TimeToText(n.lastArpReply)), this));
  addRow(Tr("NodeDetailDialog", "メモ"), memo_);
  info->addWidget(dhcp_, row++, 1);

  auto* remoteGroup = new QGroupBox(Tr("NodeDetailDialog", "リモート接続用コマンド"), this);
  remote_ = new QLineEdit(FieldQs(n.remoteCommand), remoteGroup);
  remote_->setObjectName("remoteCommand");
  auto* remoteLayout = new QVBoxLayout(remoteGroup);
  remoteLayout->addWidget(remote_);
  remoteLayout->addWidget(
      new QLabel(Tr("NodeDetailDialog", "※IPアドレスを挿入する位置へ %IP と入れて下さい。"), remoteGroup));

  auto* watchGroup = new QGroupBox(this);
  watch_ = new QCheckBox(Tr("NodeDetailDialog", "監視を有効にする"), watchGroup);
  watch_->setObjectName("watchEnabled");
  watch_->setChecked(n.watchEnabled == 1);
  watchList_ = new QTreeWidget(watchGroup);
  watchList_->setObjectName("watchItems");
  SetUpReportList(watchList_, {{QT_TRANSLATE_NOOP("Columns", "監視項目"), 140, Qt::AlignLeft},
                               {QT_TRANSLATE_NOOP("Columns", "ﾎﾟｰﾄ番号"), 65, Qt::AlignLeft}});
  watchList_->setSelectionMode(QAbstractItemView::SingleSelection);
  add_ = new QPushButton(Tr("NodeDetailDialog", "監視項目を追加(&A)"), watchGroup);
  add_->setObjectName("addWatchItem");
  delete_ = new QPushButton(Tr("NodeDetailDialog", "削除(&D)"), watchGroup);
  delete_->setObjectName("deleteWatchItem");
  delete_->setEnabled(false);
  auto* watchLayout = new QGridLayout(watchGroup);
  watchLayout->addWidget(watch_, 0, 0, 1, 2);
  watchLayout->addWidget(new QLabel(Tr("NodeDetailDialog", "監視項目一覧"), watchGroup), 1, 0, 1, 2);
  watchLayout->addWidget(watchList_, 2, 0, 1, 2);
  watchLayout->addWidget(add_, 3, 0);
  watchLayout->addWidget(delete_, 3, 1);

  auto* store = new QPushButton(Tr("NodeDetailDialog", "設定(&S)"), this);
  store->setObjectName("store");
  store->setDefault(true);
  auto* close = new QPushButton(Tr("NodeDetailDialog", "閉じる(&C)"), this);
  close->setObjectName("close");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(store);
  buttons->addWidget(close);

  auto* left = new QVBoxLayout;
  left->addLayout(info);
  left->addWidget(remoteGroup);
  left->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 3);
  columns->addWidget(watchGroup, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);

  FillWatchList(n);
  ApplyWatchRule();

  connect(watch_, &QCheckBox::toggled, this, [this] { ApplyWatchRule(); });
  connect(watchList_, &QTreeWidget::currentItemChanged, this, [this] { UpdateDeleteButton(); });
  connect(watchList_, &QTreeWidget::itemClicked, this, [this] { UpdateDeleteButton(); });
  connect(add_, &QPushButton::clicked, this, [this] { AddWatchItem(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteWatchItem(); });
  connect(store, &QPushButton::clicked, this, [this] { Store(); });
  connect(close, &QPushButton::clicked, this, [this] { done(kClosed); });
}

CNodeDetailDialog::~CNodeDetailDialog() = default;

void CNodeDetailDialog::FillWatchList(const CItemNode& node) {
  auto* arp = new QTreeWidgetItem(watchList_);
  arp->setText(0, QStringLiteral("ARP"));
  arp->setIcon(0, WatchItemRowIcon(true));
  arp->setText(1, QStringLiteral("-"));
  arp->setFlags(arp->flags() | Qt::ItemIsUserCheckable);
  arp->setCheckState(0, node.arpItemChecked ? Qt::Checked : Qt::Unchecked);
  for (int32_t i = 0; i < node.watchItemCount; ++i) {
    const WatchItem& item = node.watchItems[i];
    // Services change only on the UI thread, so reading them here needs no lock.
    const CItemPScan* service = tree_.services.FindByNumber(item.port);
    AppendServiceRow(service ? FieldQs(service->serviceName) : QStringLiteral("***"), item.port,
                     item.enabled == 1);
  }
}

void CNodeDetailDialog::AppendServiceRow(const QString& name, int port, bool checked) {
  auto* row = new QTreeWidgetItem(watchList_);
  row->setText(0, name);
  row->setIcon(0, WatchItemRowIcon(false));
  row->setText(1, QString::number(port));
  row->setData(0, kPortRole, port);
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CNodeDetailDialog::ApplyWatchRule() {
  const bool on = watch_->isChecked();
  watchList_->setEnabled(on);
  add_->setEnabled(on);
  if (!on) delete_->setEnabled(false);
}

void CNodeDetailDialog::UpdateDeleteButton() {
  QTreeWidgetItem* current = watchList_->currentItem();
  delete_->setEnabled(watch_->isChecked() && current && watchList_->indexOfTopLevelItem(current) > 0);
}

void CNodeDetailDialog::DeleteWatchItem() {
  QTreeWidgetItem* current = watchList_->currentItem();
  if (!current || watchList_->indexOfTopLevelItem(current) <= 0) return;
  delete current;
  UpdateDeleteButton();
}

void CNodeDetailDialog::AddWatchItem() {
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : this;
  std::set<int> listedPorts;
  for (int i = 1; i < watchList_->topLevelItemCount(); ++i)
    listedPorts.insert(watchList_->topLevelItem(i)->data(0, kPortRole).toInt());
  CWatchItemSelectDialog select(tree_, std::move(listedPorts), owner);
  if (select.exec() != 1 || !select.Chosen()) return;
  AppendServiceRow(FieldQs(select.Chosen()->serviceName), select.Chosen()->port, true);
}

void CNodeDetailDialog::Store() {
  const CItemNode& was = *original_;
  // Texts first: a text the profile cannot hold keeps the dialog open and stores nothing.
  // An unchanged memo comes back as it was stored, line breaks and tabs included.
  const QString memoText = memo_->toPlainText();
  const std::string memo = MultiLineText(memoText, was.memo);
  if (memo != was.memo && !Cp932OrRefuse(this, memoText, Tr("NodeDetailDialog", "メモ"))) return;
  std::optional<std::string> remote = OneLineText(this, remote_->text(), was.remoteCommand,
                                                  Tr("NodeDetailDialog", "リモート接続用コマンド"));
  if (!remote) return;

  // A category value from a foreign file that the list cannot show stays unless changed.
  const bool typeKept = !IsKnownNodeType(was.nodeType) && nodeType_->currentIndex() == 0;
  const NodeType nodeType = typeKept ? was.nodeType : static_cast<NodeType>(nodeType_->currentIndex());
  const uint8_t dhcp = dhcp_->isChecked() ? 1 : 0;
  const uint8_t watch = watch_->isChecked() ? 1 : 0;
  const uint8_t arp = watchList_->topLevelItem(0)->checkState(0) == Qt::Checked ? 1 : 0;
  std::vector<WatchItem> items;
  for (int i = 1; i < watchList_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = watchList_->topLevelItem(i);
    WatchItem item;
    item.enabled = row->checkState(0) == Qt::Checked ? 1 : 0;
    item.port = static_cast<uint16_t>(row->data(0, kPortRole).toInt());
    items.push_back(item);
  }
  // One locked edit: a watch cycle copying this node sees it all old or all new.
  tree_.EditNode(id_, [&](CItemNode& node) {
    node.nodeType = nodeType;
    // Cut at the limits as the profile's fields always were, never within a character.
    node.memo = CutToCp932Length(memo, kMemoMax);
    node.remoteCommand = CutToCp932Length(*remote, kRemoteCommandMax);
    node.dhcpAssigned = dhcp;
    node.watchEnabled = watch;
    node.arpItemChecked = arp;
    node.ResizeWatchItems(static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) node.watchItems[i] = items[i];
  });
  done(kStored);
}

bool OpenNodeDetail(CDataTree& tree, RecordId node, QWidget* fallbackOwner,
                    const std::vector<NodeDetailSection>& sections) {
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : fallbackOwner;
  CNodeDetailDialog dialog(tree, node, owner);
  auto* layout = static_cast<QVBoxLayout*>(dialog.layout());
  for (const NodeDetailSection& section : sections) layout->insertWidget(layout->count() - 1, section(&dialog));
  return dialog.exec() == CNodeDetailDialog::kStored;
}

void RefreshEditedNode(RecordId node, CNodeListView& list, CNodeTreeView& treeView) {
  // A watch group lists nodes by their watch flag and state, which the edit may have changed.
  if (treeView.ReshowWatchGroup()) list.SelectNode(node);
}

}  // namespace hw::ui
