// The node tree, the node list and the output view.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "core/outputlog.h"
#include "core/result.h"
#include "model/profilefiles.h"
#include "model/profilereader.h"
#include "ui/commands.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;
using Group = CNodeTreeView::Group;
using Addresses = std::vector<std::string>;

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& text) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return nullptr;
}

TEST_F(FrameTest, TreeHoldsRootsSegmentsAndWorkgroups) {
  OpenFrame();
  CNodeTreeView* t = frame->NodeTree();
  ASSERT_EQ(t->topLevelItemCount(), 4);
  QStringList roots;
  for (int i = 0; i < 4; ++i) roots << t->topLevelItem(i)->text(0);
  EXPECT_EQ(roots, QStringList({"全ノード一覧", "IPｾｸﾞﾒﾝﾄ", "Winﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ", "監視対象ノード"}));
  QTreeWidgetItem* watched = t->Root(Group::Watched);
  ASSERT_EQ(watched->childCount(), 4);
  EXPECT_EQ(watched->child(0)->text(0), "Ok");
  EXPECT_EQ(watched->child(1)->text(0), "Down");
  EXPECT_EQ(watched->child(2)->text(0), "サービス停止");
  EXPECT_EQ(watched->child(3)->text(0), "警告");
  EXPECT_TRUE(watched->isExpanded());
  QTreeWidgetItem* segments = t->Root(Group::Segments);
  ASSERT_EQ(segments->childCount(), 1);
  EXPECT_EQ(segments->child(0)->text(0), "192.168.1.0");
  QStringList groups;
  for (int i = 0; i < t->Root(Group::Workgroups)->childCount(); ++i) groups << t->Root(Group::Workgroups)->child(i)->text(0);
  EXPECT_EQ(groups, QStringList({"OFFICE", "HOME", "None Windows"}));
  for (QTreeWidgetItem* item : {t->Root(Group::AllNodes), segments->child(0), watched->child(1)})
    EXPECT_FALSE(item->icon(0).isNull()) << item->text(0).toStdString();
}

TEST_F(FrameTest, TreeSelectionsFillTheList) {
  OpenFrame();
  CNodeTreeView* t = frame->NodeTree();
  tree.nodes.FindByKey("192.168.1.20")->watchState = NodeState::Down;  // down
  tree.nodes.FindByKey("192.168.1.10")->watchState = NodeState::Up;  // up
  struct Case {
    std::function<QTreeWidgetItem*()> item;
    Addresses expected;
  };
  const std::vector<Case> cases = {
      {[&] { return ChildNamed(t->Root(Group::Segments), "192.168.1.0"); },
       {"192.168.1.10", "192.168.1.20", "192.168.1.30"}},
      // The group roots keep the rows of the former selection.
      {[&] { return t->Root(Group::Segments); }, {"192.168.1.10", "192.168.1.20", "192.168.1.30"}},
      {[&] { return ChildNamed(t->Root(Group::Workgroups), "HOME"); }, {"192.168.0.5"}},
      {[&] { return t->Root(Group::Workgroups); }, {"192.168.0.5"}},
      {[&] { return ChildNamed(t->Root(Group::Workgroups), "None Windows"); }, {"192.168.1.30"}},
      {[&] { return t->Root(Group::Watched); }, {"192.168.1.10", "192.168.1.20", "192.168.1.30"}},
      {[&] { return t->Root(Group::Up); }, {"192.168.1.10"}},
      {[&] { return t->Root(Group::Down); }, {"192.168.1.20"}},
      {[&] { return t->Root(Group::ServiceStopped); }, {}},
      {[&] { return t->Root(Group::AllNodes); }, {"192.168.1.10", "192.168.1.20", "192.168.0.5", "192.168.1.30"}},
  };
  for (const Case& c : cases) {
    QTreeWidgetItem* item = c.item();
    ASSERT_NE(item, nullptr);
    t->setCurrentItem(item);
    EXPECT_EQ(ListedAddresses(), c.expected) << item->text(0).toStdString();
  }
  // With nobody down, "Down" lists nothing.
  tree.nodes.FindByKey("192.168.1.20")->watchState = NodeState::Up;
  t->setCurrentItem(t->Root(Group::Down));
  EXPECT_TRUE(ListedAddresses().empty());
}

TEST_F(FrameTest, ReselectingTheCurrentGroupDoesNotRefill) {
  OpenFrame();
  CNodeTreeView* t = frame->NodeTree();
  CNodeListView* list = frame->NodeList();
  list->setCurrentIndex(list->model()->index(2, 0));
  tree.nodes.At(0)->watchState = NodeState::Down;  // a new listing would show it
  t->SelectAllNodes();
  EXPECT_EQ(list->StatusImageAt(0), int(WatchStatus::Unknown));
  EXPECT_EQ(list->CurrentNodeId(), tree.nodes.At(2)->recordId);
}

// Each tree selection lists its group's nodes in container order, from the first row; the
// watch state groups go by the display state the rows show.
TEST(NodeListGroups, EachSelectionListsItsGroupsNodes) {
  CDataTree store;
  auto add = [&](const char* ip, const char* workgroup, uint8_t watched, NodeState state) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = ip;
    node->workgroup = workgroup;
    node->watchEnabled = watched;
    node->watchState = state;
    store.AddNode(std::move(node));
  };
  add("10.77.0.1", "OFFICE", 1, NodeState::Down);
  add("10.77.1.2", "LAB", 1, NodeState::Up);
  add("10.77.0.3", "OFFICE", 0, NodeState::Down);
  add("", "OFFICE", 1, NodeState::Down);
  const RecordId segment = store.CreateSegment("10.77.0.0", "255.255.255.0")->recordId;
  const RecordId office = store.workgroups.FindByKey("OFFICE")->recordId;
  CNodeListView list(store, nullptr);
  using Kind = NodeGroup::Kind;
  struct Case {
    const char* what;
    NodeGroup group;
    Addresses expected;
  };
  const Case cases[] = {
      {"all", {Kind::All}, {"10.77.0.1", "10.77.1.2", "10.77.0.3", ""}},
      {"segment", {Kind::Segment, segment}, {"10.77.0.1", "10.77.0.3"}},
      {"workgroup", {Kind::Workgroup, office}, {"10.77.0.1", "10.77.0.3", ""}},
      {"watched", {Kind::Watched}, {"10.77.0.1", "10.77.1.2", ""}},
      {"down", {Kind::WatchStatus, 0, WatchStatus::Down}, {"10.77.0.1", ""}},
      {"up", {Kind::WatchStatus, 0, WatchStatus::Up}, {"10.77.1.2"}},
      {"stopped", {Kind::WatchStatus, 0, WatchStatus::ServiceStopped}, {}},
      {"a segment that is gone", {Kind::Segment, 987654321}, {}},
  };
  for (const Case& c : cases) {
    list.setCurrentIndex({});
    list.ShowGroup(c.group);
    Addresses listed;
    for (int row = 0; row < list.RowCount(); ++row) listed.emplace_back(list.NodeAt(row)->ipAddress);
    EXPECT_EQ(listed, c.expected) << c.what;
    EXPECT_EQ(list.CurrentNodeId(), c.expected.empty() ? 0 : list.NodeIdAt(0)) << c.what;
  }
  list.ShowGroup({Kind::All});
  EXPECT_EQ(list.StatusImageAt(0), int(WatchStatus::Down));
  EXPECT_EQ(list.StatusImageAt(1), int(WatchStatus::Up));

  // A row joins or leaves a state group as its shown state changes; a node added later is
  // listed where it belongs.
  list.ShowGroup({Kind::WatchStatus, 0, WatchStatus::Up});
  store.AnnounceWatchStatus(store.nodes.At(0)->recordId, WatchStatus::Up);
  store.AnnounceWatchStatus(store.nodes.At(1)->recordId, WatchStatus::Down);
  EXPECT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.NodeAt(0)->ipAddress, "10.77.0.1");
  list.ShowGroup({Kind::Segment, segment});
  add("10.77.0.4", "", 0, NodeState::Unknown);
  add("10.77.2.5", "", 0, NodeState::Unknown);
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(list.NodeAt(2)->ipAddress, "10.77.0.4");
}

TEST_F(FrameTest, ListShowsRecordTextsIconsAndStates) {
  OpenFrame();
  CNodeListView* list = frame->NodeList();
  QAbstractItemModel* m = list->model();
  QStringList headers;
  for (int c = 0; c < m->columnCount(); ++c) headers << m->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, QStringList({"IP", "MAC", "ベンダー", "ｺﾝﾋﾟｭｰﾀ名", "ﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ", "!", "ホスト名", "IPv6アドレス"}));
  const int widths[] = {110, 110, 130, 105, 105, 17, 150, 200};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(list->header()->sectionSize(c), widths[c]);
  EXPECT_TRUE(list->header()->sectionsClickable());  // a click sorts
  // A code page 932 name shows converted.
  EXPECT_EQ(m->index(2, 3).data().toString(), "ﾃｽﾄ");
  EXPECT_EQ(m->index(0, 1).data().toString(), "00:11:22:33:44:01");
  // Row image: the category; status column: the display state.
  EXPECT_FALSE(m->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  list->SetRowState(tree.nodes.At(1)->recordId, WatchStatus::Down);
  EXPECT_EQ(list->StatusImageAt(1), 2);
  EXPECT_FALSE(m->index(1, 5).data(Qt::DecorationRole).value<QIcon>().isNull());
  tree.AddNode(std::make_unique<CItemNode>());  // a new row shows no state until one is known
  ASSERT_EQ(list->RowCount(), 5);
  EXPECT_TRUE(m->index(4, 5).data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(FrameTest, ThousandsOfNodesAreInsertedInOneBatch) {
  OpenFrame();
  QSignalSpy inserts(frame->NodeList()->model(), &QAbstractItemModel::rowsInserted);
  for (int i = 0; i < 3000; ++i) {
    auto node = std::make_unique<CItemNode>();
    std::string ip = "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    node->ipAddress = ip;
    tree.AddNode(std::move(node));
  }
  EXPECT_EQ(frame->NodeList()->RowCount(), 3004);
  EXPECT_EQ(inserts.count(), 1);
  EXPECT_EQ(frame->NodeList()->SelectedNode(), tree.nodes.At(0));
}

TEST_F(FrameTest, DeleteAsksAndRemovesOnlyOnYes) {
  OpenFrame();
  CNodeListView* list = frame->NodeList();
  list->setCurrentIndex(list->model()->index(1, 0));
  messages.Answer(MessageAnswer::No);
  frame->RunCommand(cmd::DeleteNode);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "選択されているノードを削除します。よろしいですか？");
  EXPECT_EQ(messages.Shown()[0].caption, "確認");
  EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(messages.Shown()[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(list->RowCount(), 4);
  EXPECT_EQ(tree.nodes.Count(), 4);

  messages.Answer(MessageAnswer::Yes);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(tree.nodes.Count(), 3);
  EXPECT_EQ(tree.nodes.FindByKey("192.168.1.20"), nullptr);
  EXPECT_EQ(ListedAddresses(), Addresses({"192.168.1.10", "192.168.0.5", "192.168.1.30"}));
  frame->NodeTree()->setCurrentItem(frame->NodeTree()->Root(Group::Watched));
  frame->NodeTree()->SelectAllNodes();
  EXPECT_EQ(ListedAddresses(), Addresses({"192.168.1.10", "192.168.0.5", "192.168.1.30"}));
  // The tree keeps its groups.
  EXPECT_EQ(frame->NodeTree()->Root(Group::Segments)->childCount(), 1);
}

TEST_F(FrameTest, NodeCommandsOnAnEmptyListDoNothing) {
  OpenFrame();
  CNodeListView* list = frame->NodeList();
  frame->NodeTree()->Select(Group::ServiceStopped);  // a group without nodes
  ASSERT_EQ(list->RowCount(), 0);
  for (int id : cmd::kNodeCommands) frame->RunCommand(id);
  QTest::keyClick(list, Qt::Key_Delete);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(tree.nodes.Count(), 4);
}

// Sends a context-menu request at pos (viewport coordinates); returns the popup's entries, or
// nothing when no menu opened.
std::optional<QStringList> ContextMenuAt(CNodeListView* list, QPoint pos) {
  std::optional<QStringList> seen;
  QTimer::singleShot(50, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      QStringList entries;
      for (QAction* a : menu->actions()) entries << a->text() + (a->isEnabled() ? "" : "(disabled)");
      seen = entries;
      menu->close();
    }
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
  QApplication::sendEvent(list->viewport(), &e);
  QTest::qWait(120);
  return seen;
}

TEST_F(FrameTest, ContextMenuOnlyOverARow) {
  OpenFrame();
  frame->show();
  QApplication::processEvents();
  CNodeListView* list = frame->NodeList();
  QRect row2 = list->visualRect(list->model()->index(2, 1));
  std::optional<QStringList> menu = ContextMenuAt(list, row2.center());
  ASSERT_TRUE(menu.has_value());
  EXPECT_EQ(*menu, QStringList({"ノード詳細(&N)", "Ping(&P)", "ポートスキャン(&S)", "リモート接続(&R)",
                                "WakeOnLAN(&W)", "共有フォルダを開く(&F)", "削除(&D)"}));
  EXPECT_EQ(list->SelectedNode(), tree.nodes.At(2));  // the row under the pointer was selected
  QRect last = list->visualRect(list->model()->index(3, 0));
  EXPECT_FALSE(ContextMenuAt(list, QPoint(20, last.bottom() + 30)).has_value());
}

TEST_F(FrameTest, PaneTitleFollowsTheTab) {
  OpenFrame();
  COutputView* view = frame->OutputView();
  const std::vector<std::pair<int, QString>> cases = {
      {kTabPortScan, "ﾎﾟｰﾄｽｷｬﾝ結果 -[ *** ]-"},
      {kTabWatchStatus, "監視ｽﾃｰﾀｽ -[ 192.168.1.10 ]-"},  // the selected row's node
      {kTabNewNodes, "新規検出ﾉｰﾄﾞ"},
      {kTabOutput, "出力"},
  };
  for (const auto& [tab, title] : cases) {
    frame->ShowOutputTab(tab);
    EXPECT_EQ(frame->OutputPane()->Title(), title) << tab;
    EXPECT_EQ(view->currentIndex(), tab);
  }
  // Set title nodes show up; the title is cut at 79 bytes.
  view->SetPortScanTitleNode("192.168.1.20");
  frame->ShowOutputTab(kTabPortScan);
  EXPECT_EQ(frame->OutputPane()->Title(), "ﾎﾟｰﾄｽｷｬﾝ結果 -[ 192.168.1.20 ]-");
  view->SetWatchTitleNode(std::string(200, '9'));
  frame->ShowOutputTab(kTabWatchStatus);
  EXPECT_EQ(Utf8ToCp932(frame->OutputPane()->Title().toStdString()).size(), 79u);
  // The watch page's text box goes with its list.
  EXPECT_TRUE(view->WatchText()->isVisibleTo(view));
  frame->ShowOutputTab(kTabOutput);
  EXPECT_FALSE(view->WatchText()->isVisibleTo(view));
}

TEST_F(FrameTest, NewNodeDeleteKeyDropsSelectedRowsFromListAndContainer) {
  OpenFrame();
  CNewNodeListView* list = frame->OutputView()->NewNodeList();
  for (const char* ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    auto node = std::make_unique<CItemNewNode>();
    node->ipAddress = ip;
    tree.AddNewNode(std::move(node));
  }
  QTest::keyClick(list, Qt::Key_Delete);  // nothing selected
  EXPECT_EQ(list->RowCount(), 3);
  auto* sel = list->selectionModel();
  sel->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(list->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_TRUE(messages.Shown().empty());  // no question
  ASSERT_EQ(list->RowCount(), 1);
  EXPECT_EQ(list->NodeAt(0)->ipAddress, "10.0.0.2");
  ASSERT_EQ(tree.newNodes.Count(), 1);
  EXPECT_EQ(tree.newNodes.At(0)->ipAddress, "10.0.0.2");
  EXPECT_EQ(frame->NodeList()->RowCount(), 4);
}

TEST_F(FrameTest, NewNodeDeleteRemovesRunsOfRowsKeepingTheOthersInOrder) {
  OpenFrame();
  CNewNodeListView* list = frame->OutputView()->NewNodeList();
  for (int i = 0; i < 10; ++i) {
    auto node = std::make_unique<CItemNewNode>();
    node->ipAddress = "10.0.0." + std::to_string(i);
    tree.AddNewNode(std::move(node));
  }
  ASSERT_EQ(list->RowCount(), 10);
  auto* sel = list->selectionModel();
  for (int row : {1, 2, 3, 6, 8, 9})
    sel->select(list->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QSignalSpy removals(list->model(), &QAbstractItemModel::rowsRemoved);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(removals.count(), 3);
  std::vector<std::string> rows, kept;
  for (int row = 0; row < list->RowCount(); ++row) rows.emplace_back(list->NodeAt(row)->ipAddress);
  for (CItemNewNode* node : tree.newNodes.Snapshot()) kept.emplace_back(node->ipAddress);
  EXPECT_EQ(rows, Addresses({"10.0.0.0", "10.0.0.4", "10.0.0.5", "10.0.0.7"}));
  EXPECT_EQ(kept, rows);
}

TEST_F(FrameTest, RecordedResultsReachTheOutputLogAndOldLinesAreTrimmed) {
  OpenFrame();
  RecordResult(rc::CaptureOpenFailed, "scan0: permission denied");
  ASSERT_TRUE(PumpUntil([&] { return frame->OutputView()->LogText().contains("scan0: permission denied"); }));
  EXPECT_TRUE(frame->OutputView()->LogText().contains(QString::fromStdString(ResultText(rc::CaptureOpenFailed))));
  std::string many;
  for (int i = 0; i < COutputView::kMaxLogLines + 500; ++i) many += "line " + std::to_string(i) + "\r\n";
  frame->OutputView()->AppendLog(many);
  auto* log = frame->OutputView()->findChild<QPlainTextEdit*>("outputLog");
  EXPECT_LE(log->document()->blockCount(), COutputView::kMaxLogLines);
  EXPECT_TRUE(log->toPlainText().contains(QString("line %1").arg(COutputView::kMaxLogLines + 499)));
  EXPECT_FALSE(log->toPlainText().contains("line 0\n"));
}

// A service row names its node and item by id and place; selecting it reads the item as the
// store holds it then.
TEST_F(FrameTest, WatchStatusRowsLookTheirItemUpAgain) {
  OpenFrame();
  COutputView* view = frame->OutputView();
  QTreeWidget* list = view->WatchStatusList();
  const RecordId id = tree.nodes.At(0)->recordId;
  const std::string banner = "220 ready\r\n220 \x83\x65\x83\x58\x83\x67\tserver";  // テスト
  auto itemFor = [](uint16_t port, const std::string& received) {
    WatchItem item;
    item.port = port;
    item.SetReceivedText(received);
    return item;
  };
  ASSERT_TRUE(tree.SetWatchItems(id, {itemFor(21, banner)}));
  // The rows below are made by hand: the node list's current node must not be the one deleted
  // below, or the tab is filled again for the next node and takes the hand-made rows with it.
  CNodeListView* nodes = frame->NodeList();
  nodes->setCurrentIndex(nodes->model()->index(nodes->ShownRowCount() - 1, 0));
  ASSERT_NE(nodes->CurrentNodeId(), id);
  auto* arp = new QTreeWidgetItem(list, QStringList{"ARP"});
  auto* service = new QTreeWidgetItem(list, QStringList{"ftp"});
  COutputView::SetWatchRowItem(service, id, 0, 21);
  auto shownFor = [&](QTreeWidgetItem* row) {
    list->setCurrentItem(arp == row ? service : arp);
    list->setCurrentItem(row);
    return view->WatchText()->toPlainText();
  };

  // The banner keeps its line break and tab, and what the box shows converts back whole.
  EXPECT_EQ(shownFor(service), "220 ready\n220 テスト\tserver");
  EXPECT_EQ(view->WatchText()->document()->blockCount(), 2);
  const std::string received = Cp932ToText(banner);
  EXPECT_EQ(MultiLineText(view->WatchText()->toPlainText(), received), received);
  EXPECT_TRUE(shownFor(arp).isEmpty());

  struct Case {
    const char* what;
    std::function<void()> change;
    QString shown;
  };
  const Case cases[] = {
      {"items replaced: another port at that place",
       [&] { tree.SetWatchItems(id, {itemFor(22, "SSH-2.0")}); }, ""},
      {"items replaced: the port is back with a new text",
       [&] { tree.SetWatchItems(id, {itemFor(21, "421 busy")}); }, "421 busy"},
      {"items removed", [&] { tree.SetWatchItems(id, {}); }, ""},
      {"node deleted", [&] { tree.RemoveNodes({id}); }, ""},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(shownFor(service), c.shown) << c.what;
  }
  EXPECT_EQ(tree.nodes.FindById(id), nullptr);
}

// Rows keep record ids: a removed node takes its row with it, no command reaches it, and the
// rows of the others still find their nodes.
TEST_F(FrameTest, NodeListRowsFollowARemovedNode) {
  OpenFrame();
  CNodeListView* list = frame->NodeList();
  ASSERT_EQ(list->RowCount(), 4);
  const RecordId gone = list->NodeIdAt(1);
  list->setCurrentIndex(list->model()->index(1, 0));
  ASSERT_EQ(tree.RemoveNodes({gone}), 1);
  EXPECT_EQ(list->RowCount(), 3);
  EXPECT_FALSE(list->Lists(gone));
  EXPECT_EQ(list->model()->index(1, 0).data().toString(), "192.168.0.5");
  int ran = 0;
  list->SetCommandHandler(cmd::Ping, [&](const CItemNode& node) { ran += node.recordId == gone; });
  frame->RunCommand(cmd::Ping);
  EXPECT_EQ(ran, 0);
  list->SetRowState(tree.nodes.At(1)->recordId, WatchStatus::Down);  // the node that is now second in the store
  EXPECT_EQ(list->StatusImageAt(1), 2);
  list->ResetRowStates();
  EXPECT_EQ(list->StatusImageAt(1), 0);
}

// A scan's new node brings the new-node tab forward and lists all nodes.
TEST_F(FrameTest, ANewNodeShowsItsTabAndAllNodes) {
  OpenFrame();
  frame->NodeTree()->Select(Group::Watched);
  frame->ShowOutputTab(kTabOutput);
  auto node = std::make_unique<CItemNewNode>();
  node->ipAddress = "10.0.0.1";
  tree.AddNewNode(std::move(node));
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabNewNodes);
  EXPECT_EQ(frame->NodeTree()->currentItem(), frame->NodeTree()->Root(Group::AllNodes));
  EXPECT_EQ(frame->NodeList()->RowCount(), 4);
  EXPECT_EQ(frame->OutputView()->NewNodeList()->RowCount(), 1);
}

// Whole-list state changes reach the view as one change of every row; single updates find
// their row through the index, also for a row that is still waiting to be inserted.
TEST_F(FrameTest, NodeListStateChangesAreBatched) {
  OpenFrame();
  CNodeListView* list = frame->NodeList();
  QSignalSpy changes(list->model(), &QAbstractItemModel::dataChanged);
  for (int row = 0; row < list->RowCount(); ++row) list->SetRowState(list->NodeIdAt(row), WatchStatus::Up);
  EXPECT_EQ(changes.count(), 4);
  changes.clear();
  list->ResetRowStates();
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 0);
  EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), 3);
  EXPECT_EQ(changes[0][1].value<QModelIndex>().column(), list->model()->columnCount() - 1);

  auto node = std::make_unique<CItemNode>();
  node->ipAddress = "192.168.1.99";
  CItemNode* added = tree.AddNode(std::move(node));  // appended, not yet inserted
  list->SetRowState(added->recordId, WatchStatus::ServiceStopped);
  EXPECT_EQ(list->RowCount(), 5);
  EXPECT_EQ(list->StatusImageAt(4), 3);
}

// A memo goes from the file into a multi-line box and back. Left as it was, it is saved byte
// for byte; edited, it keeps the line breaks it had.
TEST_F(FrameTest, MemoShownAndSavedUnchangedStaysByteIdentical) {
  struct Case {
    std::string memo;    // as stored
    QString shown;       // what the box shows
    std::string edited;  // stored after a line was added in the box
  };
  const std::vector<Case> cases = {
      {"2F\tprinter\r\nrack 4", "2F\tprinter\nrack 4", "2F\tprinter\r\nrack 4\r\nnew"},
      {"line 1\nline 2", "line 1\nline 2", "line 1\nline 2\nnew"},
      {"経理\t2F\r\n", "経理\t2F\n", "経理\t2F\r\n\r\nnew"},
      // a byte that is no character and a duplicate code, as a file may hold them
      {Cp932ToText("\x80\xED\x40 x"), "?纊 x", "?纊 x\r\nnew"},
      {"cr\ralone", "cr\nalone", "cr\r\nalone\r\nnew"},
      {"", "", "new"},
  };
  for (const Case& c : cases) {
    {
      CDataTree seed;
      CProfileFiles seedFiles(seed, dir.path().toStdString());
      seedFiles.LoadNodes();
      seed.EditNode("192.168.1.20", [&](CItemNode& n) { n.memo = c.memo; });
      ASSERT_EQ(seedFiles.SaveNodes(), 0);
    }
    const std::optional<std::string> before = ReadWholeFile(Path("node.hwd"));
    ASSERT_TRUE(before.has_value());
    CDataTree loaded;
    CProfileFiles loadedFiles(loaded, dir.path().toStdString());
    loadedFiles.LoadNodes();

    QPlainTextEdit box;
    const std::string stored(loaded.nodes.FindByKey("192.168.1.20")->memo);
    ASSERT_EQ(stored, c.memo);
    box.setPlainText(MultiLineQs(stored));
    EXPECT_EQ(box.toPlainText(), c.shown) << c.memo;
    loaded.EditNode("192.168.1.20", [&](CItemNode& n) { n.memo = MultiLineText(box.toPlainText(), stored); });
    ASSERT_EQ(loadedFiles.SaveNodes(), 0);
    EXPECT_EQ(ReadWholeFile(Path("node.hwd")), before) << c.memo;

    box.appendPlainText("new");
    EXPECT_EQ(MultiLineText(box.toPlainText(), stored), c.edited) << c.memo;
  }
}

}  // namespace
}  // namespace hw::test
