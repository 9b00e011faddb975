#include "ui/outputview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <mutex>

#include "model/datatree.h"
#include "net/addresstext.h"
#include "ui/historyview.h"
#include "ui/icons.h"
#include "ui/reportlist.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {

constexpr int kWatchTextHeight = 36;
constexpr int kWatchNodeRole = Qt::UserRole;
constexpr int kWatchIndexRole = Qt::UserRole + 1;
constexpr int kWatchPortRole = Qt::UserRole + 2;
constexpr size_t kTitleBytes = 79;
const char kNotWatched[] = QT_TRANSLATE_NOOP("OutputView", "このノードは監視対象ではありません。");

// Cuts a UTF-8 title where its code page 932 form reaches the limit.
QString CutTitle(const std::string& utf8) {
  return Qs(PrintableLine(CutToCp932Length(utf8, kTitleBytes)));
}

std::string Crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

}  // namespace

CNewNodeListModel::CNewNodeListModel(const CDataTree& tree, QObject* parent)
    : CRecordRowModel({{"IP", 110, Qt::AlignLeft},
                       {"MAC", 110, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "ベンダー"), 130, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "ｺﾝﾋﾟｭｰﾀ名"), 100, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "ﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ"), 110, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "ホスト名"), 150, Qt::AlignLeft}},
                      parent),
      tree_(tree) {
  AppendAll();
  connect(&tree, &CDataTree::NewNodeAdded, this, [this](RecordId id) { Append(id); });
  connect(&tree, &CDataTree::NewNodeChanged, this, [this](RecordId id) { EmitRowChanged(RowOf(id)); });
  connect(&tree, &CDataTree::NewNodesRemoved, this, [this](const std::vector<RecordId>& ids) {
    std::vector<int> rows;
    for (RecordId id : ids) rows.push_back(RowOf(id));
    RemoveRows(std::move(rows));
  });
  connect(&tree, &CDataTree::NewNodesCleared, this, [this] { Clear(); });
  connect(&tree, &CDataTree::Reset, this, [this] {
    Clear();
    AppendAll();
  });
}

void CNewNodeListModel::AppendAll() {
  for (const CItemNewNode* node : tree_.newNodes.Snapshot()) Append(node->recordId);
}

const CItemNewNode* CNewNodeListModel::Resolve(RecordId id) const {
  return tree_.newNodes.FindById(id);
}

QString CNewNodeListModel::CellText(const CItemNewNode& node, int column) const {
  return column == kAddressColumnCount ? FieldQs(node.hostName) : AddressCellText(node, column);
}

QIcon CNewNodeListModel::CellIcon(const CItemNewNode&, const Row&, int column) const {
  return column == 0 ? NodeTypeIcon(NodeType::Unknown) : QIcon();
}

QVariant CNewNodeListModel::CellData(const CItemNewNode& node, int column, int role) const {
  return MacCellRole(node.macAddress, column, role, 0, {});
}

CNewNodeListView::CNewNodeListView(CDataTree& tree, QWidget* parent)
    : QTreeView(parent), tree_(tree), model_(new CNewNodeListModel(tree, this)) {
  setObjectName("newNodeList");
  setModel(model_);
  SetUpReportList(this);
  SetColumns(this, model_->Columns());
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CNewNodeListView::DeleteSelected() {
  std::vector<RecordId> ids;
  for (int row : SelectedRows(this)) ids.push_back(model_->IdAt(row));
  tree_.RemoveNewNodes(ids);
}

void CNewNodeListView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QTreeView::keyPressEvent(e);
}

COutputView::COutputView(CDataTree& tree, QWidget* parent) : QTabWidget(parent), tree_(tree) {
  setObjectName("outputView");
  setIconSize(QSize(16, 16));
  setDocumentMode(true);

  log_ = new QPlainTextEdit(this);
  log_->setObjectName("outputLog");
  log_->setReadOnly(true);
  log_->setMaximumBlockCount(kMaxLogLines);
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  newNodes_ = new CNewNodeListView(tree, this);

  portScan_ = new QTreeWidget(this);
  portScan_->setObjectName("portScanList");
  SetUpReportList(portScan_, {{QT_TRANSLATE_NOOP("Columns", "ポート番号"), 80, Qt::AlignRight},
                              {QT_TRANSLATE_NOOP("Columns", "サービス名"), 110, Qt::AlignLeft},
                              {QT_TRANSLATE_NOOP("Columns", "説明"), 257, Qt::AlignLeft},
                              {QT_TRANSLATE_NOOP("Columns", "受信データ"), 300, Qt::AlignLeft}});
  portScan_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  addTab(log_, Icon(IconId::OutputLog), Tr("OutputView", "出力"));
  addTab(newNodes_, NodeTypeIcon(NodeType::Unknown), Tr("OutputView", "新規検出ﾉｰﾄﾞ"));
  addTab(portScan_, Icon(IconId::PortScanResult), Tr("OutputView", "ﾎﾟｰﾄｽｷｬﾝ結果"));
  addTab(BuildWatchPage(), Icon(IconId::Watched), Tr("OutputView", "監視ｽﾃｰﾀｽ"));
  history_ = new QTreeWidget(this);
  SetUpHistoryList(history_);
  addTab(history_, Icon(IconId::OutputLog), Tr("OutputView", "履歴"));
  setCurrentIndex(kTabOutput);
  connect(this, &QTabWidget::currentChanged, this, [this](int) { UpdatePaneTitle(); });
}

QWidget* COutputView::BuildWatchPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  watchStatus_ = new QTreeWidget(page);
  watchStatus_->setObjectName("watchStatusList");
  SetUpReportList(watchStatus_, {{QT_TRANSLATE_NOOP("Columns", "監視項目"), 128, Qt::AlignLeft},
                                 {QT_TRANSLATE_NOOP("Columns", "ﾎﾟｰﾄ番号"), 70, Qt::AlignLeft},
                                 {QT_TRANSLATE_NOOP("Columns", "ステータス"), 105, Qt::AlignLeft},
                                 {QT_TRANSLATE_NOOP("Columns", "最終応答時刻"), 125, Qt::AlignLeft},
                                 {"i", 17, Qt::AlignHCenter}});
  watchStatus_->setSelectionMode(QAbstractItemView::SingleSelection);
  watchText_ = new QPlainTextEdit(page);
  watchText_->setObjectName("watchText");
  watchText_->setReadOnly(true);
  watchText_->setFixedHeight(kWatchTextHeight);
  layout->addWidget(watchStatus_, 1);
  layout->addWidget(watchText_);
  connect(watchStatus_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { ShowWatchRowText(item); });
  return page;
}

void COutputView::SetWatchRowItem(QTreeWidgetItem* row, RecordId node, int index, uint16_t port) {
  row->setData(0, kWatchNodeRole, QVariant::fromValue<qulonglong>(node));
  row->setData(0, kWatchIndexRole, index);
  row->setData(0, kWatchPortRole, port);
}

namespace {

QString ArpStateText(NodeState state) {
  switch (state) {
    case NodeState::Up: return QStringLiteral("Ok");
    case NodeState::Down: return QStringLiteral("Down");
    default: return Tr("OutputView", "不明");
  }
}

QString ItemStateText(ItemState state) {
  switch (state) {
    case ItemState::Ok: return QStringLiteral("Ok");
    case ItemState::Timeout: return Tr("OutputView", "タイムアウト");
    case ItemState::Refused: return Tr("OutputView", "接続拒否");
    default: return Tr("OutputView", "不明");
  }
}

QIcon ItemStateIcon(ItemState state) {
  switch (state) {
    case ItemState::Ok: return StateIcon(WatchStatus::Up);
    case ItemState::Timeout: return Icon(IconId::ServiceTimeout);
    case ItemState::Refused: return Icon(IconId::ServiceRefused);
    default: return StateIcon(WatchStatus::Unknown);
  }
}

}  // namespace

void COutputView::RefreshWatchStatus(const CItemNode* node) {
  if (!node) return;
  watchStatus_->clear();
  watchText_->clear();
  SetWatchTitleNode(std::string(node->ipAddress));
  UpdatePaneTitle();
  // The watch thread changes states and times; read them as one.
  CItemNode live;
  if (!tree_.ReadNode(node->recordId, [&](const CItemNode& n) { live.CopyFrom(n); })) return;
  // A scan's reply or an earlier watch may have left states in an unwatched node; none of
  // them is a watch status.
  watchText_->setPlaceholderText(live.watchEnabled == 1 ? QString() : Tr("OutputView", kNotWatched));
  if (live.watchEnabled != 1) return;
  if (live.arpItemChecked == 1) {
    auto* row = new QTreeWidgetItem(watchStatus_, {"ARP", "-", ArpStateText(live.watchState),
                                                   Qs(TimeToText(live.lastArpReply)), {}});
    row->setIcon(0, Icon(IconId::Segment));
    row->setIcon(2, StateIcon(static_cast<WatchStatus>(live.watchState)));
  }
  for (int32_t i = 0; i < live.watchItemCount; ++i) {
    const WatchItem& item = live.watchItems[i];
    if (item.enabled != 1) continue;
    const CItemPScan* service = tree_.services.FindByNumber(item.port);
    auto* row = new QTreeWidgetItem(
        watchStatus_, {service ? FieldQs(service->serviceName) : QString("***"),
                       QString::number(item.port), ItemStateText(item.state),
                       Qs(TimeToText(item.lastResponse)), {}});
    row->setIcon(0, Icon(IconId::PortScan));
    row->setIcon(2, ItemStateIcon(item.state));
    if (item.state == ItemState::Ok && !item.receivedText.empty()) row->setIcon(4, Icon(IconId::ReceivedData));
    SetWatchRowItem(row, node->recordId, i, item.port);
  }
}

// A service row names its watch item; the ARP row names none and shows no text.
void COutputView::ShowWatchRowText(QTreeWidgetItem* row) {
  watchText_->clear();
  RecordId node = row ? row->data(0, kWatchNodeRole).value<qulonglong>() : 0;
  if (node == 0) return;
  const int index = row->data(0, kWatchIndexRole).toInt();
  const int port = row->data(0, kWatchPortRole).toInt();
  std::string received;
  tree_.ReadNode(node, [&](const CItemNode& live) {
    // A node edit replaces the items; an item at that place for another port is not this one.
    if (index < 0 || index >= live.watchItemCount || live.watchItems[index].port != port) return;
    received = live.watchItems[index].receivedText;
  });
  watchText_->setPlainText(MultiLineQs(received));
}

void COutputView::AppendLog(const std::string& utf8) {
  QScrollBar* bar = log_->verticalScrollBar();
  bool atEnd = bar->value() == bar->maximum();
  QTextCursor cursor(log_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Qs(Crlf(utf8)));
  if (atEnd) bar->setValue(bar->maximum());
}

void COutputView::SetLogText(const std::string& utf8) { log_->setPlainText(Qs(Crlf(utf8))); }

QString COutputView::LogText() const { return log_->toPlainText(); }

void COutputView::SetPortScanTitleNode(const std::string& text) { portScanTitleNode_ = text; }
void COutputView::SetWatchTitleNode(const std::string& text) { watchTitleNode_ = text; }

QString COutputView::PaneTitle() const {
  std::string tab = tabText(currentIndex()).toStdString();
  switch (currentIndex()) {
    case kTabPortScan: return PortScanTitle();
    case kTabWatchStatus: return CutTitle(tab + " -[ " + watchTitleNode_ + " ]-");
    default: return CutTitle(tab);
  }
}

QString COutputView::PortScanTitle() const {
  return CutTitle(tabText(kTabPortScan).toStdString() + " -[ " + portScanTitleNode_ + " ]-");
}

void COutputView::UpdatePaneTitle() {
  if (titleSink_) titleSink_(PaneTitle());
}

}  // namespace hw::ui
