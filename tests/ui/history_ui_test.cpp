// The history tab and the node dialog's availability, read through the frame's own writer.
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "history/historywriter.h"
#include "ui/commands.h"
#include "ui/historyview.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "ui/outputview.h"
#include "ui/watchtray.h"
#include "uifixture.h"

namespace hw {
namespace {

using namespace ui;
using Kind = HistoryEvent::Kind;
constexpr int64_t kHour = 3600 * 1000;
const std::string kAlpha = "00:11:22:33:44:01", kBravo = "00:11:22:33:44:02";

class HistoryFrameTest : public test::FrameTest {
 protected:
  void Record(int64_t t, Kind kind, const std::string& ip, const std::string& mac) {
    frame->History().Record({t, kind, ip, mac, ""});
  }
  void Select(const std::string& ip) {
    std::vector<std::string> listed = ListedAddresses();
    auto it = std::find(listed.begin(), listed.end(), ip);
    ASSERT_NE(it, listed.end());
    frame->NodeList()->setCurrentIndex(frame->NodeList()->model()->index(int(it - listed.begin()), 0));
  }
  std::vector<std::string> Column(int column) {
    QTreeWidget* list = frame->OutputView()->HistoryList();
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(list->topLevelItem(i)->text(column).toStdString());
    return texts;
  }
};

TEST_F(HistoryFrameTest, TheFifthTabListsTheSelectedNodesEventsNewestFirstOrAllOfThem) {
  OpenFrame();
  COutputView* view = frame->OutputView();
  ASSERT_EQ(view->count(), 5);
  EXPECT_EQ(view->tabText(kTabHistory), "履歴");
  const int64_t t = NowMs() - kHour;
  Record(t, Kind::WatchStarted, "", "");
  Record(t + 1000, Kind::Up, "192.168.1.10", kAlpha);
  Record(t + 2000, Kind::Down, "192.168.1.20", kBravo);
  Record(t + 3000, Kind::Down, "192.168.1.10", kAlpha);

  Select("192.168.1.10");
  view->setCurrentIndex(kTabHistory);
  ASSERT_TRUE(test::PumpUntil([&] { return Column(1).size() == 2; })) << Column(1).size();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"応答なし", "応答あり"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{kAlpha, kAlpha}));
  EXPECT_EQ(Column(0)[1], QDateTime::fromMSecsSinceEpoch(t + 1000).toString("yyyy/MM/dd HH:mm:ss").toStdString())
      << "local time";

  Select("192.168.1.20");
  ASSERT_TRUE(test::PumpUntil([&] { return Column(3) == std::vector<std::string>{kBravo}; }));
  frame->NodeList()->setCurrentIndex({});
  ASSERT_TRUE(test::PumpUntil([&] { return Column(1).size() == 4; }));
  EXPECT_EQ(Column(1).back(), "監視開始");
}

TEST_F(HistoryFrameTest, TheNodeDialogShowsAvailabilityOverThreeSpansAndItsBar) {
  OpenFrame();
  const int64_t now = NowMs();
  Record(now - 2 * kHour, Kind::WatchStarted, "", "");
  Record(now - 2 * kHour, Kind::Up, "192.168.1.10", kAlpha);
  Record(now - kHour, Kind::Down, "192.168.1.10", kAlpha);
  Record(now - kHour / 2, Kind::Up, "192.168.1.10", kAlpha);
  Record(now - kHour / 4, Kind::Down, "192.168.1.20", kBravo);  // another node's
  Select("192.168.1.10");
  std::vector<QString> shares;
  std::vector<Availability> states;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CNodeDetailDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* view = dialog->findChild<CAvailabilityView*>("availability");
    ASSERT_NE(view, nullptr);
    test::PumpUntil([&] { return view->ShareText(0) != "…"; });
    for (int i = 0; i < 3; ++i) shares.push_back(view->ShareText(i));
    for (const AvailabilitySpan& span : view->Bar()->Timeline()) states.push_back(span.state);
    dialog->reject();
  });
  frame->RunCommand(cmd::NodeDetail);
  // Watched for two hours, half an hour of it down.
  EXPECT_EQ(shares, (std::vector<QString>{"75.0%", "75.0%", "75.0%"}));
  EXPECT_EQ(states, (std::vector<Availability>{Availability::NotWatched, Availability::Up, Availability::Down,
                                               Availability::Up}));
}

TEST(AvailabilityBar, DrawsEachStateInItsColour) {
  CAvailabilityBar bar(nullptr);
  bar.resize(202, 14);
  bar.SetTimeline({{0, 50, Availability::Up},
                   {50, 75, Availability::Down},
                   {75, 90, Availability::ServiceStopped},
                   {90, 100, Availability::NotWatched}},
                  0, 100);
  QImage image = bar.grab().toImage();
  struct Case {
    int x;
    QColor colour;
  } cases[] = {{50, QColor(0x2e, 0xa0, 0x43)}, {125, QColor(0xd0, 0x2f, 0x2f)},
               {165, QColor(0xf0, 0xa0, 0x20)}, {195, QColor(0xb0, 0xb0, 0xb0)}};
  for (const Case& c : cases) EXPECT_EQ(image.pixelColor(c.x * image.width() / 202, image.height() / 2), c.colour) << c.x;
}

TEST(WatchTray, CountsTheWatchedNodesByState) {
  CDataTree tree;
  struct Node {
    int watched;
    NodeState state;
    int stoppedItem;
  } nodes[] = {{1, NodeState::Up, 0}, {1, NodeState::Up, 1}, {1, NodeState::Down, 0}, {1, NodeState::Unknown, 0},
               {0, NodeState::Down, 0}, {1, NodeState::Up, 0}};
  int host = 1;
  for (const Node& n : nodes) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = "10.77.0." + std::to_string(host++);
    node->watchEnabled = n.watched;
    node->watchState = n.state;
    if (n.stoppedItem) {
      node->ResizeWatchItems(1);
      node->watchItems[0].port = 80;
      node->watchItems[0].state = ItemState::Timeout;
    }
    tree.AddNode(std::move(node));
  }
  const WatchCounts counts = CountWatched(tree);
  EXPECT_EQ(counts, (WatchCounts{.up = 2, .down = 1, .serviceStopped = 1, .unknown = 1}));
  EXPECT_EQ(TrayToolTip(counts), "Hostwarden 監視中\n応答あり 2 / 応答なし 1 / サービス停止 1 / 未確認 1");
}

}  // namespace
}  // namespace hw
