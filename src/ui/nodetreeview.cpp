#include "ui/nodetreeview.h"

#include <QHeaderView>

#include "core/globaldata.h"
#include "model/datatree.h"
#include "ui/icons.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {
constexpr int kGroupRole = Qt::UserRole;
constexpr int kRecordRole = Qt::UserRole + 1;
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
  allNodes_ = AddItem(nullptr, Group::AllNodes, "全ノード一覧", Icon(IconId::AllNodes));
  segments_ = AddItem(nullptr, Group::Segments, "IPｾｸﾞﾒﾝﾄ", Icon(IconId::Segments));
  workgroups_ = AddItem(nullptr, Group::Workgroups, "Winﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ", Icon(IconId::Workgroups));
  watched_ = AddItem(nullptr, Group::Watched, "監視対象ノード", Icon(IconId::Watched));
  up_ = AddItem(watched_, Group::Up, "Ok", StateIcon(1));
  down_ = AddItem(watched_, Group::Down, "Down", StateIcon(2));
  stopped_ = AddItem(watched_, Group::ServiceStopped, "サービス停止", StateIcon(3));
  watched_->setExpanded(true);
  allNodes_->setExpanded(true);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentChanged(current); });
  if (CGlobalDataStorage* gds = CGlobalDataStorage::Instance()) gds->nodeTree = this;
}

CNodeTreeView::~CNodeTreeView() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (gds && gds->nodeTree == this) gds->nodeTree = nullptr;
}

QTreeWidgetItem* CNodeTreeView::AddItem(QTreeWidgetItem* parent, Group group, const QString& text,
                                        const QIcon& icon, RecordId record) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setIcon(0, icon);
  item->setData(0, kGroupRole, static_cast<int>(group));
  item->setData(0, kRecordRole, QVariant::fromValue<qulonglong>(record));
  return item;
}

void CNodeTreeView::AppendSegment(const CItemIpSegment& segment) {
  AddItem(segments_, Group::Segment, FieldQs(segment.networkAddress), Icon(IconId::Segment),
          segment.recordId);
  segments_->setExpanded(true);
}

void CNodeTreeView::AppendWorkgroup(const CItemWinGroup& group, const std::string& text) {
  AddItem(workgroups_, Group::Workgroup, Qs(Cp932ToUtf8(text)), Icon(IconId::Workgroup),
          group.recordId);
  workgroups_->setExpanded(true);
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

int CNodeTreeView::SelectedWatchStatus() const {
  QTreeWidgetItem* item = currentItem();
  if (item == up_) return kStatusUp;
  if (item == down_) return kStatusDown;
  if (item == stopped_) return kStatusServiceStopped;
  return 0;
}

void CNodeTreeView::OnCurrentChanged(QTreeWidgetItem* item) {
  if (!item) return;
  // A group item keeps its record's id; the record is looked up again.
  RecordId id = item->data(0, kRecordRole).value<qulonglong>();
  switch (static_cast<Group>(item->data(0, kGroupRole).toInt())) {
    case Group::AllNodes: tree_.ShowAllNodes(); break;
    case Group::Segments:
    case Group::Workgroups: break;  // the list keeps its rows
    case Group::Segment:
      if (const CItemIpSegment* segment = tree_.segments.FindById(id)) tree_.ShowSegmentNodes(*segment);
      break;
    case Group::Workgroup:
      if (const CItemWinGroup* group = tree_.workgroups.FindById(id)) tree_.ShowWorkgroupNodes(*group);
      break;
    case Group::Watched: tree_.ShowWatchedNodes(); break;
    case Group::Up: tree_.ShowWatchedNodesByStatus(1); break;
    case Group::Down: tree_.ShowWatchedNodesByStatus(2); break;
    case Group::ServiceStopped: tree_.ShowWatchedNodesByStatus(3); break;
  }
}

}  // namespace hw::ui
