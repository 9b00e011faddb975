// Watch mode as the operator sees it: the watch-status tab, the tree's watch groups and the
// watch command running over the in-process network.
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "history/availability.h"
#include "history/historydatabase.h"
#include "history/historywriter.h"
#include "net/addresstext.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/progressstrip.h"
#include "uifixture.h"
#include "watch/watchmode.h"

namespace hw::test {
namespace {

using namespace ui;

WatchItem Item(uint16_t port, uint8_t enabled, ItemState state, const char* received = "",
               int64_t lastResponse = 0) {
  WatchItem item;
  item.port = port;
  item.enabled = enabled;
  item.state = state;
  item.lastResponse = lastResponse;
  item.SetReceivedText(received);
  return item;
}

class WatchFrameTest : public FrameTest {
 protected:
  // Gives the node its items and states as a watch would have left them.
  void SetWatchData(const char* ip, NodeState watchState, std::vector<WatchItem> items,
                    uint8_t arpRow = 1, int64_t lastArp = 0) {
    ASSERT_TRUE(tree.EditNode(ip, [&](CItemNode& node) {
      node.watchState = watchState;
      node.arpItemChecked = arpRow;
      node.lastArpReply = lastArp;
      node.ResizeWatchItems(static_cast<int32_t>(items.size()));
      for (size_t i = 0; i < items.size(); ++i) node.watchItems[i] = items[i];
    }));
  }
  void SelectNode(const std::string& ip) {
    CNodeListView* list = frame->NodeList();
    for (int row = 0; row < list->RowCount(); ++row)
      if (std::string(list->NodeAt(row)->ipAddress) == ip)
        list->setCurrentIndex(list->model()->index(row, 0));
  }
  std::vector<QStringList> WatchRows() {
    std::vector<QStringList> rows;
    QTreeWidget* list = frame->OutputView()->WatchStatusList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList cells;
      for (int c = 0; c < 4; ++c) cells << list->topLevelItem(i)->text(c);
      cells << (list->topLevelItem(i)->icon(4).isNull() ? "" : "i");
      rows.push_back(cells);
    }
    return rows;
  }
  void SelectTreeGroup(const QString& text) {
    QList<QTreeWidgetItem*> found = frame->NodeTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    frame->NodeTree()->setCurrentItem(found.front());
  }
};

TEST_F(WatchFrameTest, WatchStatusTabListsTheSelectedNodesArpRowAndEnabledServices) {
  OpenFrame();
  std::vector<CItemPScan> services(3);
  for (auto [s, port, name] : {std::tuple{&services[0], 21, "ftp"}, {&services[1], 80, "http"},
                               {&services[2], 23, "telnet"}}) {
    s->port = static_cast<uint16_t>(port);
    s->serviceName = name;
  }
  tree.ReplaceServices(services);
  frame->ShowOutputTab(kTabWatchStatus);
  const int64_t when = 1700000000;
  SetWatchData("192.168.1.20", NodeState::Up,
               {Item(21, 1, ItemState::Ok, "220 ready\r\nsecond line", when), Item(80, 1, ItemState::Timeout),
                Item(8080, 0, ItemState::Refused), Item(7777, 1, ItemState::Unknown)},
               1, when);
  SelectNode("192.168.1.20");
  EXPECT_EQ(frame->OutputPane()->Title(), "監視ｽﾃｰﾀｽ -[ 192.168.1.20 ]-");
  const QString time = QString::fromStdString(TimeToText(when));
  EXPECT_EQ(WatchRows(), (std::vector<QStringList>{{"ARP", "-", "Ok", time, ""},
                                                   {"ftp", "21", "Ok", time, "i"},
                                                   {"http", "80", "タイムアウト", "-", ""},
                                                   {"***", "7777", "不明", "-", ""}}));
  // The received text keeps its line break; the ARP row shows none.
  QTreeWidget* list = frame->OutputView()->WatchStatusList();
  list->setCurrentItem(list->topLevelItem(1));
  EXPECT_EQ(frame->OutputView()->WatchText()->toPlainText(), "220 ready\nsecond line");
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_TRUE(frame->OutputView()->WatchText()->toPlainText().isEmpty());

  // Without its ARP row ticked the node shows its services alone; a down node says so.
  SetWatchData("192.168.1.10", NodeState::Down, {Item(23, 1, ItemState::Refused)}, 0);
  SelectNode("192.168.1.10");
  EXPECT_EQ(WatchRows(), (std::vector<QStringList>{{"telnet", "23", "接続拒否", "-", ""}}));
}

TEST_F(WatchFrameTest, TreeWatchGroupsListTheNodesOfTheirDisplayState) {
  OpenFrame();
  SetWatchData("192.168.1.10", NodeState::Up, {Item(21, 1, ItemState::Ok), Item(80, 0, ItemState::Refused)});  // a disabled item
  SetWatchData("192.168.1.20", NodeState::Down, {Item(21, 1, ItemState::Ok)});
  SetWatchData("192.168.1.30", NodeState::Up, {Item(21, 1, ItemState::Unknown), Item(80, 1, ItemState::Timeout)});
  const std::vector<std::pair<QString, std::vector<std::string>>> groups = {
      {"Ok", {"192.168.1.10"}}, {"Down", {"192.168.1.20"}}, {"サービス停止", {"192.168.1.30"}}};
  for (const auto& [group, listed] : groups) {
    SelectTreeGroup(group);
    EXPECT_EQ(ListedAddresses(), listed) << group.toStdString();
  }
}

TEST_F(WatchFrameTest, WatchRunsOverTheNetworkAndSwitchingOffResetsEverything) {
  net.SetHost("192.168.1.10", {{0x00, 0x11, 0x22, 0x33, 0x44, 0x01}, {}});
  gds.SelectPair(1);  // the adapter with an address
  Settings settings;
  settings.idleTime = 1;
  OpenFrame(settings);
  frame->show();
  frame->RunCommand(cmd::Watch);
  ASSERT_TRUE(frame->WatchMode());
  EXPECT_EQ(frame->StatusText(), "監視モード実行中...");
  // The answering node comes up at the end of its turn; the silent ones are down after two
  // cycles; the strip counts the idle second.
  ASSERT_TRUE(PumpUntil([&] { return frame->NodeList()->StatusImageAt(0) == int(WatchStatus::Up); }, 15000));
  ASSERT_TRUE(PumpUntil([&] { return frame->NodeList()->StatusImageAt(1) == int(WatchStatus::Down); }, 20000));
  EXPECT_TRUE(frame->Strip()->Line1().startsWith("アイドル中") ||
              frame->Strip()->Line1().endsWith("ARP送信中"));
  SelectTreeGroup("Down");
  EXPECT_EQ(ListedAddresses(), (std::vector<std::string>{"192.168.1.20", "192.168.1.30"}));

  frame->RunCommand(cmd::Watch);
  EXPECT_FALSE(frame->WatchMode());
  EXPECT_FALSE(threads.WatchExists());
  EXPECT_FALSE(threads.CaptureExists());
  EXPECT_EQ(frame->StatusText(), "Ready");
  EXPECT_TRUE(frame->Strip()->isHidden());
  SelectTreeGroup("全ノード一覧");
  for (int row = 0; row < frame->NodeList()->RowCount(); ++row)
    EXPECT_EQ(frame->NodeList()->StatusImageAt(row), int(WatchStatus::Unknown)) << row;
}

TEST_F(WatchFrameTest, AWatchWhoseInterfaceCannotBeOpenedEndsAndSaysWhy) {
  net.openFails = true;
  gds.SelectPair(1);
  OpenFrame();
  frame->show();
  frame->RunCommand(cmd::Watch);
  ASSERT_TRUE(PumpUntil([&] { return !frame->WatchMode(); }, 20000)) << "watch mode stayed on";
  EXPECT_FALSE(threads.WatchExists());
  EXPECT_FALSE(frame->Commands().IsChecked(cmd::Watch));
  EXPECT_EQ(frame->StatusText(), "Ready");
  EXPECT_TRUE(frame->Strip()->isHidden());
  const QString log = frame->OutputView()->LogText();
  EXPECT_TRUE(log.contains("ARP送信スレッドでPcapデバイスのオープンに失敗しました\n  fake: permission denied: hwtest1"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("監視モードを終了しました")) << log.toStdString();
  // The command is backed off: it starts a watch again.
  net.openFails = false;
  frame->RunCommand(cmd::Watch);
  EXPECT_TRUE(frame->WatchMode());
  EXPECT_EQ(frame->StatusText(), "監視モード実行中...");
}

// Closing the window ends the watch and records its end: the hour after it must not count as
// the node's last state, so the availability over the watch and over the watch and an hour is
// one figure.
TEST_F(WatchFrameTest, ClosingTheWindowWhileWatchingRecordsTheStop) {
  const MacBytes alpha = {0x00, 0x11, 0x22, 0x33, 0x44, 0x01};
  net.SetHost("192.168.1.10", {alpha, {}});
  gds.SelectPair(1);
  Settings settings;
  settings.idleTime = 1;
  OpenFrame(settings);
  frame->show();
  frame->RunCommand(cmd::Watch);
  ASSERT_TRUE(PumpUntil([&] { return frame->NodeList()->StatusImageAt(0) == int(WatchStatus::Up); }, 15000));
  net.RemoveHost("192.168.1.10");
  ASSERT_TRUE(PumpUntil([&] { return frame->NodeList()->StatusImageAt(0) == int(WatchStatus::Down); }, 90000));
  messages.Answer(MessageAnswer::No);
  frame->close();
  EXPECT_FALSE(frame->WatchMode());
  CloseFrame();  // the history's last commit

  CHistoryDatabase db(HistoryPath(gds.programDirectory));
  ASSERT_EQ(db.Open(), "");
  std::vector<HistoryEvent> rows;
  ASSERT_EQ(db.Read({.mac = MacToText(alpha.data()), .withWatchRows = true}, rows), "");
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(rows.back().kind, HistoryEvent::Kind::WatchStopped);
  const int64_t from = rows.front().timeMs, stopped = rows.back().timeMs, hour = 3600 * 1000;
  const std::optional<double> watched = UpShare(AvailabilityTimeline(rows, from, stopped), from, stopped);
  const std::optional<double> withHourAfter =
      UpShare(AvailabilityTimeline(rows, from, stopped + hour), from, stopped + hour);
  ASSERT_TRUE(watched && withHourAfter);
  EXPECT_GT(*watched, 0.0);
  EXPECT_DOUBLE_EQ(*withHourAfter, *watched);
}

}  // namespace
}  // namespace hw::test
