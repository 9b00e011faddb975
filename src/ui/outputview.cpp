#include "ui/outputview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <mutex>

#include "core/globaldata.h"
#include "model/datatree.h"
#include "ui/icons.h"
#include "ui/reportlist.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {

constexpr int kWatchTextHeight = 36;
constexpr size_t kTitleBytes = 79;

// Cuts a UTF-8 title where its code page 932 form reaches the limit.
QString CutTitle(const std::string& utf8) {
  std::string cp = Utf8ToCp932(utf8);
  cp.resize(Cp932PrefixLength(cp, kTitleBytes));
  return Qs(Cp932ToUtf8(cp));
}

std::string Crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

}  // namespace

CNewNodeListModel::CNewNodeListModel(QObject* parent)
    : CRecordRowModel({{"IP", 110, Qt::AlignLeft},
                       {"MAC", 110, Qt::AlignLeft},
                       {"ｺﾝﾋﾟｭｰﾀ名", 100, Qt::AlignLeft},
                       {"ﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ", 110, Qt::AlignLeft}},
                      parent) {}

QString CNewNodeListModel::CellText(const CItemNewNode& node, int column) const {
  return AddressCellText(node, column);
}

QIcon CNewNodeListModel::CellIcon(const Row&, int column) const {
  return column == 0 ? NodeTypeIcon(0) : QIcon();
}

CNewNodeListView::CNewNodeListView(CDataTree& tree, QWidget* parent)
    : QTreeView(parent), tree_(tree), model_(new CNewNodeListModel(this)) {
  setObjectName("newNodeList");
  setModel(model_);
  SetUpReportList(this);
  SetColumns(this, model_->Columns());
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (CGlobalDataStorage* gds = CGlobalDataStorage::Instance()) gds->newNodeList = this;
}

CNewNodeListView::~CNewNodeListView() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (gds && gds->newNodeList == this) gds->newNodeList = nullptr;
}

void CNewNodeListView::DeleteAllRows() { model_->Clear(); }
void CNewNodeListView::AppendRow(CItemNewNode* node) { model_->Append(node); }

void CNewNodeListView::RefreshRow(CItemNewNode* node) {
  if (int row = model_->RowOf(node); row >= 0) model_->EmitRowChanged(row);
}

void CNewNodeListView::DeleteSelected() {
  std::vector<int> rows = SelectedRows(this);
  if (rows.empty()) return;
  for (int row : rows) model_->RecordAt(row)->removeMark = 1;
  model_->RemoveRows(rows);
  std::lock_guard lock(tree_.Mutex());
  tree_.newNodes.PurgeMarked();
}

void CNewNodeListView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QTreeView::keyPressEvent(e);
}

COutputView::COutputView(CDataTree& tree, QWidget* parent) : QTabWidget(parent) {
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
  SetUpReportList(portScan_, {{"ポート番号", 80, Qt::AlignRight},
                              {"サービス名", 110, Qt::AlignLeft},
                              {"説明", 257, Qt::AlignLeft}});
  portScan_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  addTab(log_, Icon(IconId::OutputLog), "出力");
  addTab(newNodes_, NodeTypeIcon(0), "新規検出ﾉｰﾄﾞ");
  addTab(portScan_, Icon(IconId::PortScanResult), "ﾎﾟｰﾄｽｷｬﾝ結果");
  addTab(BuildWatchPage(), Icon(IconId::Watched), "監視ｽﾃｰﾀｽ");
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
  SetUpReportList(watchStatus_, {{"監視項目", 128, Qt::AlignLeft},
                                 {"ﾎﾟｰﾄ番号", 70, Qt::AlignLeft},
                                 {"ステータス", 105, Qt::AlignLeft},
                                 {"最終応答時刻", 125, Qt::AlignLeft},
                                 {"i", 17, Qt::AlignHCenter}});
  watchStatus_->setSelectionMode(QAbstractItemView::SingleSelection);
  watchText_ = new QPlainTextEdit(page);
  watchText_->setObjectName("watchText");
  watchText_->setReadOnly(true);
  watchText_->setFixedHeight(kWatchTextHeight);
  layout->addWidget(watchStatus_, 1);
  layout->addWidget(watchText_);
  // A service row carries its watch item; the ARP row carries none and shows no text.
  connect(watchStatus_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    watchText_->clear();
    auto* watch = item ? static_cast<WatchItem*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
    if (watch) watchText_->setPlainText(FieldQs(watch->receivedText));
  });
  return page;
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
