#include "ui/nodelistview.h"

#include <QCollator>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <cstring>
#include <mutex>

#include "guard/arpguard.h"
#include "model/datatree.h"
#include "model/ipv6addresses.h"
#include "net/addresstext.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/icons.h"
#include "ui/messagebox.h"
#include "ui/plaintext.h"
#include "ui/reportlist.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {
constexpr int kStatusColumn = kAddressColumnCount;
// Added last, so the older columns keep their places.
constexpr int kHostNameColumn = kStatusColumn + 1;
constexpr int kIpv6Column = kHostNameColumn + 1;

// The words of the tray's tooltip, so both say the same.
QString StateToolTip(int image) {
  switch (static_cast<WatchStatus>(image)) {
    case WatchStatus::Unknown: return Tr("NodeListView", "未確認: 監視またはスキャンでの応答をまだ確認していません");
    case WatchStatus::Up: return Tr("NodeListView", "応答あり");
    case WatchStatus::Down: return Tr("NodeListView", "応答なし: 監視で応答が途絶えました");
    case WatchStatus::ServiceStopped:
      return Tr("NodeListView", "サービス停止: 応答はありますが、監視しているサービスが止まっています");
    default: return {};
  }
}

const char kStatusColumnToolTip[] = QT_TRANSLATE_NOOP(
    "NodeListView",
    "ノードの状態\n"
    "✓ 応答あり　✗ 応答なし　! サービス停止　? 未確認\n"
    "監視モード中は監視の結果を、それ以外はスキャンで応答したノードを応答ありと示します。"
    "監視モードの開始と終了で未確認に戻ります。");
}  // namespace

CNodeListModel::CNodeListModel(const CDataTree& tree, QObject* parent)
    : CRecordRowModel({{"IP", 110, Qt::AlignLeft},
                       {"MAC", 110, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "ベンダー"), 130, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "ｺﾝﾋﾟｭｰﾀ名"), 105, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "ﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ"), 105, Qt::AlignLeft},
                       {"!", 17, Qt::AlignHCenter},
                       {QT_TRANSLATE_NOOP("Columns", "ホスト名"), 150, Qt::AlignLeft},
                       {QT_TRANSLATE_NOOP("Columns", "IPv6アドレス"), 200, Qt::AlignLeft}},
                      parent),
      tree_(tree) {
  AppendAll();
  connect(&tree, &CDataTree::NodeAdded, this, [this](RecordId id) { Append(id); });
  connect(&tree, &CDataTree::NodeChanged, this, [this](RecordId id) { EmitRowChanged(RowOf(id)); });
  connect(&tree, &CDataTree::NodesRemoved, this, [this](const std::vector<RecordId>& ids) { RemoveAll(ids); });
  connect(&tree, &CDataTree::Reset, this, [this] {
    Clear();
    AppendAll();
  });
}

void CNodeListModel::AppendAll() {
  for (const CItemNode* node : tree_.nodes.Snapshot()) Append(node->recordId);
}

void CNodeListModel::RemoveAll(const std::vector<RecordId>& ids) {
  std::vector<int> rows;
  for (RecordId id : ids) rows.push_back(RowOf(id));
  RemoveRows(std::move(rows));
}

void CNodeListModel::SetAllImages(const std::function<int(const CItemNode&)>& imageOf) {
  // The watch thread writes the watch states while the images are read.
  tree_.ReadLocked([&] {
    CRecordRowModel::SetAllImages([&](RecordId id) {
      const CItemNode* node = tree_.nodes.FindById(id);
      return node ? imageOf(*node) : -1;
    });
  });
}

const CItemNode* CNodeListModel::Resolve(RecordId id) const { return tree_.nodes.FindById(id); }

QString CNodeListModel::CellText(const CItemNode& node, int column) const {
  if (column == kIpv6Column) return QString::fromStdString(Ipv6CellText(node.ipv6Addresses));
  return column == kHostNameColumn ? FieldQs(node.hostName) : AddressCellText(node, column);
}

void CNodeListModel::SetGuard(const CArpGuard* guard) { guard_ = guard; }

bool CNodeListModel::Alarmed(RecordId id) const { return guard_ && guard_->OpenAlarm(id); }

QString CNodeListModel::AlarmToolTip(RecordId id) const {
  const GuardAlarm* alarm = guard_ ? guard_->OpenAlarm(id) : nullptr;
  return alarm ? PlainToolTip(Qs(AlarmText(*alarm))) : QString();
}

QIcon CNodeListModel::CellIcon(const CItemNode& node, const Row& row, int column) const {
  if (column == 0) return Alarmed(node.recordId) ? Icon(IconId::GuardAlarm) : NodeTypeIcon(node.nodeType);
  if (column == kStatusColumn) return StateIcon(static_cast<WatchStatus>(row.image));
  return {};
}

QVariant CNodeListModel::CellData(const CItemNode& node, int column, int role) const {
  const int shared = column == kMacColumn ? SharedMacCount(tree_.nodes, node) : 0;
  return MacCellRole(node.macAddress, column, role, shared,
                     shared ? SharedMacToolTip(tree_.nodes, node) : QString());
}

QVariant CNodeListModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::ToolTipRole && index.isValid() && index.row() < rowCount()) {
    // An open alarm is what the row has to say first, whichever cell the pointer is on.
    if (QString alarm = AlarmToolTip(RowId(index.row())); !alarm.isEmpty()) return alarm;
    // The icon shown is the row's, so the tooltip is read from the row too.
    if (index.column() == kStatusColumn) return StateToolTip(Image(index.row()));
  }
  return CRecordRowModel::data(index, role);
}

QVariant CNodeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section == kStatusColumn)
    return Tr("NodeListView", kStatusColumnToolTip);
  return CRecordRowModel::headerData(section, orientation, role);
}

CNodeListProxy::CNodeListProxy(CNodeListModel* model, const CDataTree& tree, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model), tree_(tree) {
  setSourceModel(model);
}

void CNodeListProxy::SetFilterText(const QString& text) {
  filter_ = text.trimmed();
  invalidateFilter();
}

void CNodeListProxy::SetGroup(const NodeGroup& group) {
  group_ = group;
  invalidateFilter();
}

bool CNodeListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  if (left.column() == 0) {
    return AddrTextToHost(left.data().toString().toStdString()) <
           AddrTextToHost(right.data().toString().toStdString());
  }
  if (left.column() == kStatusColumn) return model_->Image(left.row()) < model_->Image(right.row());
  if (left.column() == kIpv6Column) return Ipv6SortKeyAt(left.row()) < Ipv6SortKeyAt(right.row());
  static const QCollator collator;
  return collator.compare(left.data().toString(), right.data().toString()) < 0;
}

std::string CNodeListProxy::Ipv6SortKeyAt(int sourceRow) const {
  const CItemNode* node = tree_.nodes.FindById(model_->IdAt(sourceRow));
  return node ? Ipv6SortKey(node->ipv6Addresses) : std::string();
}

bool CNodeListProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  const CItemNode* node = tree_.nodes.FindById(model_->IdAt(sourceRow));
  return node && InGroup(*node, sourceRow) && HoldsText(*node, sourceRow);
}

bool CNodeListProxy::InGroup(const CItemNode& node, int sourceRow) const {
  switch (group_.kind) {
    case NodeGroup::Kind::All: return true;
    case NodeGroup::Kind::Segment: {
      const CItemIpSegment* segment = tree_.segments.FindById(group_.record);
      if (!segment || segment->networkAddress.empty()) return false;
      std::optional<Segment> own = SegmentOf(node.ipAddress, segment->netmask);
      return own && own->network == segment->networkAddress;
    }
    case NodeGroup::Kind::Workgroup: {
      const CItemWinGroup* group = tree_.workgroups.FindById(group_.record);
      return group && node.workgroup == group->name;
    }
    case NodeGroup::Kind::Watched: return node.watchEnabled == 1;
    case NodeGroup::Kind::WatchStatus:
      return node.watchEnabled == 1 && model_->Image(sourceRow) == static_cast<int>(group_.status);
    case NodeGroup::Kind::Alarmed:
      return (group_.record == 0 || group_.record == node.recordId) && model_->Alarmed(node.recordId);
  }
  return false;
}

bool CNodeListProxy::HoldsText(const CItemNode& node, int sourceRow) const {
  if (filter_.isEmpty()) return true;
  for (int column = 0; column < kAddressColumnCount; ++column) {
    if (model_->index(sourceRow, column).data().toString().contains(filter_, Qt::CaseInsensitive))
      return true;
  }
  for (const std::string& address : node.ipv6Addresses)
    if (QString::fromStdString(address).contains(filter_, Qt::CaseInsensitive)) return true;
  return FieldQs(node.hostName).contains(filter_, Qt::CaseInsensitive) ||
         MultiLineQs(node.memo).contains(filter_, Qt::CaseInsensitive);
}

CNodeListView::CNodeListView(CDataTree& tree, QWidget* parent)
    : QTreeView(parent), tree_(tree), model_(new CNodeListModel(tree, this)),
      proxy_(new CNodeListProxy(model_, tree, this)) {
  setObjectName("nodeList");
  setModel(proxy_);
  SetUpReportList(this);
  SetColumns(this, model_->Columns());
  // Unsorted (container order) until a header is clicked.
  header()->setSortIndicator(-1, Qt::AscendingOrder);
  header()->setSectionsClickable(true);
  setSortingEnabled(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) RunCommand(cmd::NodeDetail);
  });
  connect(&tree, &CDataTree::WatchStatusChanged, this,
          [this](RecordId id, WatchStatus status) { SetRowState(id, status); });
}

void CNodeListView::ShowGroup(const NodeGroup& group) {
  model_->SetAllImages([](const CItemNode& node) { return static_cast<int>(NodeWatchStatus(node)); });
  proxy_->SetGroup(group);
  SelectFirstRow();
}

void CNodeListView::SelectFirstRow() {
  model_->Flush();
  if (proxy_->rowCount() == 0) return;
  QModelIndex first = proxy_->index(0, 0);
  setCurrentIndex(first);
  scrollTo(first);
}

void CNodeListView::SetRowState(RecordId id, WatchStatus status) {
  const bool current = id != 0 && CurrentNodeId() == id;
  model_->SetImage(model_->RowOf(id), static_cast<int>(status));
  if (current && !Lists(id)) SelectFirstRow();
}

void CNodeListView::FollowGuard(const CArpGuard& guard) {
  model_->SetGuard(&guard);
  // The row's change makes the proxy take it into the Alarmed group or drop it.
  connect(&guard, &CArpGuard::AlarmChanged, this, [this](RecordId id) {
    const bool current = id != 0 && CurrentNodeId() == id;
    model_->EmitRowChanged(model_->RowOf(id));
    if (current && !Lists(id)) SelectFirstRow();
  });
}

void CNodeListView::ResetRowStates() {
  model_->SetAllImages([](const CItemNode& node) { return static_cast<int>(node.watchState); });
}

int CNodeListView::ModelRow(int shownRow) {
  model_->Flush();
  if (shownRow < 0 || shownRow >= proxy_->rowCount()) return -1;
  return proxy_->mapToSource(proxy_->index(shownRow, 0)).row();
}

int CNodeListView::RowCount() {
  model_->Flush();
  return proxy_->rowCount();
}

RecordId CNodeListView::NodeIdAt(int row) { return model_->IdAt(ModelRow(row)); }

const CItemNode* CNodeListView::NodeAt(int row) { return tree_.nodes.FindById(NodeIdAt(row)); }

int CNodeListView::StatusImageAt(int row) {
  const int modelRow = ModelRow(row);
  return modelRow >= 0 ? model_->Image(modelRow) : -1;
}

bool CNodeListView::Lists(RecordId id) {
  model_->Flush();
  const int row = model_->RowOf(id);
  return id != 0 && row >= 0 && proxy_->mapFromSource(model_->index(row, 0)).isValid();
}

std::vector<int> CNodeListView::SelectedModelRows() const {
  std::vector<int> rows;
  for (int row : SelectedRows(this)) rows.push_back(proxy_->mapToSource(proxy_->index(row, 0)).row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<RecordId> CNodeListView::ShownNodeIds() {
  model_->Flush();
  std::vector<RecordId> ids;
  for (int row = 0; row < proxy_->rowCount(); ++row)
    ids.push_back(model_->IdAt(proxy_->mapToSource(proxy_->index(row, 0)).row()));
  return ids;
}

const CItemNode* CNodeListView::SelectedNode() {
  std::vector<int> rows = SelectedModelRows();
  return rows.empty() ? nullptr : model_->RecordAt(rows.front());
}

RecordId CNodeListView::CurrentNodeId() {
  const QModelIndex current = currentIndex();
  return current.isValid() ? model_->IdAt(proxy_->mapToSource(current).row()) : 0;
}

const CItemNode* CNodeListView::CurrentNode() { return tree_.nodes.FindById(CurrentNodeId()); }

bool CNodeListView::SelectNode(RecordId id) {
  model_->Flush();
  const int row = model_->RowOf(id);
  if (id == 0 || row < 0) return false;
  const QModelIndex shown = proxy_->mapFromSource(model_->index(row, 0));
  if (!shown.isValid()) return false;  // filtered out
  setCurrentIndex(shown);
  scrollTo(shown);
  return true;
}

void CNodeListView::SetCommandHandler(int id, NodeCommand handler) { handlers_[id] = std::move(handler); }

void CNodeListView::RunCommand(int id) {
  const CItemNode* node = SelectedNode();
  if (!node) return;
  if (id == cmd::DeleteNode) {
    DeleteSelected();
    return;
  }
  if (auto it = handlers_.find(id); it != handlers_.end() && it->second) it->second(*node);
}

void CNodeListView::DeleteSelected() {
  MessageRequest question{window(),
                          Tr("NodeListView", "選択されているノードを削除します。よろしいですか？").toStdString(),
                          Tr("NodeListView", "確認").toStdString(), MessageIcon::Warning, MessageButtons::YesNo};
  if (ShowMessageBox(question) != MessageAnswer::Yes) return;
  if (beforeDelete_) beforeDelete_();
  std::vector<RecordId> ids;
  for (int row : SelectedModelRows()) ids.push_back(model_->IdAt(row));
  tree_.RemoveNodes(ids);
}

void CNodeListView::contextMenuEvent(QContextMenuEvent* e) {
  // Only over a row: the pointer's place decides, also for the keyboard's menu key.
  QPoint global = e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : QCursor::pos();
  QPoint local = viewport()->mapFromGlobal(global);
  QModelIndex index = viewport()->rect().contains(local) ? indexAt(local) : QModelIndex();
  if (!index.isValid()) return;
  setCurrentIndex(index);
  QMenu menu(this);
  menu.setObjectName("nodeContextMenu");
  for (int id : cmd::kNodeCommands) {
    for (const CommandInfo& info : CommandInfos())
      if (info.id == id) menu.addAction(Icon(info.icon), Tr("CommandTable", info.text))->setData(id);
  }
  if (QAction* chosen = menu.exec(global)) RunCommand(chosen->data().toInt());
}

void CNodeListView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    RunCommand(cmd::DeleteNode);
    return;
  }
  QTreeView::keyPressEvent(e);
}

}  // namespace hw::ui
