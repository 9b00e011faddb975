#include "ui/nodetreeview.h"

#include <QHeaderView>

#include "guard/arpguard.h"
#include "model/datatree.h"
#include "ui/icons.h"
#include "ui/plaintext.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {
constexpr int kGroupRole = Qt::UserRole;
constexpr int kRecordRole = Qt::UserRole + 1;

QTreeWidgetItem* GroupItem(CNodeTreeView::Group group, const QString& text, const QIcon& icon, RecordId record) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  item->setIcon(0, icon);
  item->setData(0, kGroupRole, static_cast<int>(group));
  item->setData(0, kRecordRole, QVariant::fromValue<qulonglong>(record));
  return item;
}

RecordId ItemRecord(const QTreeWidgetItem* item) { return item->data(0, kRecordRole).value<qulonglong>(); }
}  // namespace

CNodeTreeView::CNodeTreeView(CDataTree& tree, QWidget* parent) : QTreeWidget(parent), tree_(tree) {
  setObjectName("nodeTree");
  setHeaderHidden(true);
  setColumnCount(1);
  // Long group names scroll sideways instead of being cut short.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setRootIsDecorated(true);
  setIconSize(QSize(16, 16));
  setSelectionMode(QAbstractItemView::SingleSelection);
  allNodes_ = AddItem(nullptr, Group::AllNodes, Tr("NodeTreeView", "全ノード一覧"), Icon(IconId::AllNodes));
  segments_ = AddItem(nullptr, Group::Segments, Tr("NodeTreeView", "IPｾｸﾞﾒﾝﾄ"), Icon(IconId::Segments));
  workgroups_ = AddItem(nullptr, Group::Workgroups, Tr("NodeTreeView", "Winﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ"), Icon(IconId::Workgroups));
  watched_ = AddItem(nullptr, Group::Watched, Tr("NodeTreeView", "監視対象ノード"), Icon(IconId::Watched));
  up_ = AddItem(watched_, Group::Up, "Ok", StateIcon(WatchStatus::Up));
  down_ = AddItem(watched_, Group::Down, "Down", StateIcon(WatchStatus::Down));
  stopped_ = AddItem(watched_, Group::ServiceStopped, Tr("NodeTreeView", "サービス停止"), StateIcon(WatchStatus::ServiceStopped));
  alarmed_ = AddItem(watched_, Group::Alarmed, Tr("NodeTreeView", "警告"), Icon(IconId::GuardAlarm));
  watched_->setExpanded(true);
  allNodes_->setExpanded(true);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentChanged(current); });
  Rebuild();
  connect(&tree, &CDataTree::SegmentAdded, this, [this](RecordId id) { AppendSegment(id); });
  connect(&tree, &CDataTree::WorkgroupAdded, this,
          [this](RecordId id, WorkgroupOrigin origin) { AppendWorkgroup(id, origin); });
  connect(&tree, &CDataTree::Reset, this, [this] { Rebuild(); });
}

QTreeWidgetItem* CNodeTreeView::AddItem(QTreeWidgetItem* parent, Group group, const QString& text,
                                        const QIcon& icon, RecordId record) {
  QTreeWidgetItem* item = GroupItem(group, text, icon, record);
  if (parent)
    parent->addChild(item);
  else
    addTopLevelItem(item);
  return item;
}

void CNodeTreeView::AppendSegment(RecordId id) {
  const CItemIpSegment* segment = tree_.segments.FindById(id);
  if (!segment) return;
  AddItem(segments_, Group::Segment, FieldQs(segment->networkAddress), Icon(IconId::Segment), id);
  segments_->setExpanded(true);
}

void CNodeTreeView::AppendWorkgroup(RecordId id, WorkgroupOrigin origin) {
  const CItemWinGroup* group = tree_.workgroups.FindById(id);
  if (!group) return;
  // The empty group learnt from nodes is the one of non-Windows nodes.
  const bool noneWindows = origin == WorkgroupOrigin::Nodes && group->name.empty();
  AddItem(workgroups_, Group::Workgroup, noneWindows ? QString("None Windows") : FieldQs(group->name),
          Icon(IconId::Workgroup), id);
  workgroups_->setExpanded(true);
}

void CNodeTreeView::FollowGuard(const CArpGuard& guard) {
  guard_ = &guard;
  FollowAlarms();
  connect(&guard, &CArpGuard::AlarmChanged, this, [this](RecordId id) { FollowAlarm(id); });
  // An item names its node by address and name, which change; the guard forgets the alarms of
  // nodes that go without a word.
  connect(&tree_, &CDataTree::NodeChanged, this, [this](RecordId id) {
    if (AlarmItem(id)) FollowAlarm(id);
  });
  connect(&tree_, &CDataTree::NodesRemoved, this, [this] { FollowAlarms(); });
  connect(&tree_, &CDataTree::Reset, this, [this] { FollowAlarms(); });
}

void CNodeTreeView::FollowAlarms() {
  std::vector<RecordId> ids = guard_ ? guard_->AlarmedNodes() : std::vector<RecordId>{};
  for (int i = 0; i < alarmed_->childCount(); ++i) ids.push_back(ItemRecord(alarmed_->child(i)));
  for (RecordId id : ids) FollowAlarm(id);
}

QTreeWidgetItem* CNodeTreeView::AlarmItem(RecordId id) const {
  for (int i = 0; i < alarmed_->childCount(); ++i)
    if (ItemRecord(alarmed_->child(i)) == id) return alarmed_->child(i);
  return nullptr;
}

void CNodeTreeView::FollowAlarm(RecordId id) {
  QTreeWidgetItem* item = AlarmItem(id);
  const GuardAlarm* alarm = guard_ ? guard_->OpenAlarm(id) : nullptr;
  const CItemNode* node = tree_.nodes.FindById(id);
  if (!alarm || !node) {
    if (!item) return;
    // The list keeps showing the alarmed nodes rather than whatever item Qt would make current.
    if (currentItem() == item) setCurrentItem(alarmed_);
    delete item;
    return;
  }
  if (!item) {
    int at = 0;  // in id order, as the guard lists them
    while (at < alarmed_->childCount() && ItemRecord(alarmed_->child(at)) < id) ++at;
    item = GroupItem(Group::AlarmedNode, {}, Icon(IconId::GuardAlarm), id);
    alarmed_->insertChild(at, item);
    alarmed_->setExpanded(true);
  }
  QString text = FieldQs(node->ipAddress);
  if (!node->computerName.empty()) text += " (" + FieldQs(node->computerName) + ")";
  item->setText(0, text);
  item->setToolTip(0, PlainToolTip(Qs(AlarmText(*alarm))));
}

void CNodeTreeView::Rebuild() {
  for (QTreeWidgetItem* branch : {segments_, workgroups_}) qDeleteAll(branch->takeChildren());
  for (const CItemIpSegment* segment : tree_.segments.Snapshot()) AppendSegment(segment->recordId);
  for (const CItemWinGroup* group : tree_.workgroups.Snapshot())
    AppendWorkgroup(group->recordId, WorkgroupOrigin::Nodes);
}

QTreeWidgetItem* CNodeTreeView::Root(Group group) const {
  switch (group) {
    case Group::AllNodes: return allNodes_;
    case Group::Segments: return segments_;
    case Group::Workgroups: return workgroups_;
    case Group::Watched: return watched_;
    case Group::Up: return up_;
    case Group::Down: return down_;
    case Group::ServiceStopped: return stopped_;
    case Group::Alarmed: return alarmed_;
    default: return nullptr;
  }
}

void CNodeTreeView::Select(Group group) {
  if (QTreeWidgetItem* item = Root(group)) setCurrentItem(item);
}

void CNodeTreeView::SelectAllNodes() { Select(Group::AllNodes); }
void CNodeTreeView::SelectWatchedNodes() { Select(Group::Watched); }

bool CNodeTreeView::ReshowWatchGroup() {
  QTreeWidgetItem* item = currentItem();
  if (!item) return false;
  switch (static_cast<Group>(item->data(0, kGroupRole).toInt())) {
    case Group::Watched:
    case Group::Up:
    case Group::Down:
    case Group::ServiceStopped: OnCurrentChanged(item); return true;
    default: return false;
  }
}

void CNodeTreeView::OnCurrentChanged(QTreeWidgetItem* item) {
  if (!item) return;
  // A group item keeps its record's id; the record is looked up again.
  RecordId id = ItemRecord(item);
  using Kind = NodeGroup::Kind;
  switch (static_cast<Group>(item->data(0, kGroupRole).toInt())) {
    case Group::AllNodes: ShowGroup(Kind::All); break;
    case Group::Segments:
    case Group::Workgroups: break;  // the list keeps its rows
    case Group::Segment: ShowGroup(Kind::Segment, id); break;
    case Group::Workgroup: ShowGroup(Kind::Workgroup, id); break;
    case Group::Watched: ShowGroup(Kind::Watched); break;
    case Group::Up: ShowGroup(Kind::WatchStatus, 0, WatchStatus::Up); break;
    case Group::Down: ShowGroup(Kind::WatchStatus, 0, WatchStatus::Down); break;
    case Group::ServiceStopped: ShowGroup(Kind::WatchStatus, 0, WatchStatus::ServiceStopped); break;
    case Group::Alarmed:
    case Group::AlarmedNode: ShowGroup(Kind::Alarmed, id); break;
  }
}

void CNodeTreeView::ShowGroup(NodeGroup::Kind kind, RecordId record, WatchStatus status) {
  if (groupSink_) groupSink_({kind, record, status});
}

}  // namespace hw::ui
