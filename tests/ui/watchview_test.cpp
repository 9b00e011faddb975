// What the window shows of the node the operator picks and of watched nodes as their states
// change: the tabs follow the list's current row, the tree's watch groups and the watch-status
// tab follow each change as it comes, and the "!" column shows one state whatever filled it.
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <mutex>

#include "history/historywriter.h"
#include "net/addresstext.h"
#include "ui/commands.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputview.h"
#include "uifixture.h"
#include "watch/watchmode.h"

namespace hw::test {
namespace {

using namespace ui;
using Kind = WatchEvent::Kind;

constexpr int kStatusColumn = 5;
constexpr uint16_t kPort = 80;

class WatchViewTest : public FrameTest {
 protected:
  int RowOf(const std::string& ip) {
    std::vector<std::string> listed = ListedAddresses();
    auto it = std::find(listed.begin(), listed.end(), ip);
    return it == listed.end() ? -1 : int(it - listed.begin());
  }
  QModelIndex IndexOf(const std::string& ip) { return frame->NodeList()->model()->index(RowOf(ip), 0); }
  void SelectTreeGroup(const QString& text) {
    QList<QTreeWidgetItem*> found = frame->NodeTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    frame->NodeTree()->setCurrentItem(found.front());
  }
  // The state cell of the watch-status row with that first cell; empty without one.
  QString WatchRowState(const QString& name) {
    QTreeWidget* list = frame->OutputView()->WatchStatusList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i)->text(2);
    return {};
  }
  static std::string SampleMac(const std::string& ip) {
    for (const NodeSpec& node : SampleNodes())
      if (node.ip == ip) return node.mac;
    return {};
  }
  std::vector<std::string> HistoryMacs() {
    QTreeWidget* list = frame->OutputView()->HistoryList();
    std::vector<std::string> macs;
    for (int i = 0; i < list->topLevelItemCount(); ++i) macs.push_back(list->topLevelItem(i)->text(3).toStdString());
    return macs;
  }
};

TEST_F(WatchViewTest, AClickAndAKeyShowTheCurrentRowsNodeOnBothTabs) {
  OpenFrame();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // Left by a scan or an earlier watch: an unwatched node holds an ARP state all the same.
  ASSERT_TRUE(tree.EditNode("192.168.0.5", [](CItemNode& node) { node.watchState = NodeState::Up; }));
  const int64_t t = NowMs() - 3600 * 1000;
  for (const NodeSpec& node : SampleNodes())
    frame->History().Record({t, HistoryEvent::Kind::Up, node.ip, node.mac, ""});
  CNodeListView* list = frame->NodeList();
  auto click = [&](const char* ip) {
    return [this, list, ip] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(IndexOf(ip)).center()); };
  };
  auto key = [list](Qt::Key k) { return [list, k] { QTest::keyClick(list, k); }; };
  struct Step {
    const char* how;
    std::function<void()> move;
    const char* ip;
  };
  // The sample list's order: .1.10, .1.20, .0.5 (not watched), .1.30.
  const std::vector<Step> steps = {{"click", click("192.168.1.20"), "192.168.1.20"},
                                   {"click", click("192.168.1.10"), "192.168.1.10"},
                                   {"down key", key(Qt::Key_Down), "192.168.1.20"},
                                   {"down key", key(Qt::Key_Down), "192.168.0.5"},
                                   {"click", click("192.168.1.30"), "192.168.1.30"},
                                   {"up key", key(Qt::Key_Up), "192.168.0.5"},
                                   {"click", click("192.168.1.10"), "192.168.1.10"}};
  for (int tab : {kTabWatchStatus, kTabHistory}) {
    frame->ShowOutputTab(tab);
    list->setFocus();
    for (const Step& step : steps) {
      step.move();
      const std::string mac = SampleMac(step.ip);
      SCOPED_TRACE(std::string(step.how) + " to " + step.ip + " on tab " + std::to_string(tab));
      ASSERT_EQ(list->SelectedNode()->ipAddress, step.ip);
      EXPECT_EQ(frame->OutputView()->WatchTitleNode(), step.ip);
      const bool watched = std::string(step.ip) != "192.168.0.5";
      EXPECT_EQ(WatchRowState("ARP"), watched ? "不明" : "") << "an unwatched node shows no watch rows";
      EXPECT_EQ(frame->OutputView()->WatchText()->placeholderText().isEmpty(), watched);
      if (tab == kTabHistory) {
        EXPECT_TRUE(PumpUntil([&] { return HistoryMacs() == std::vector<std::string>{mac}; }))
            << (HistoryMacs().empty() ? "" : HistoryMacs().front());
      }
    }
  }
}

// A TCP check whose answer the test sets.
class ServiceSwitch {
 public:
  void Set(int resultClass) { resultClass_ = resultClass; }
  WatchCheck Check() {
    return [this](const TcpCheckRequest& request, const CRunFlag&) {
      TcpCheckResult result{.connected = resultClass_ == 1, .resultClass = resultClass_.load(), .port = request.port};
      TextToAddr(request.host, result.address.data());
      return std::optional<TcpCheckResult>(result);
    };
  }

 private:
  std::atomic<int> resultClass_{1};
};

struct GroupCase {
  const char* group;
  int status;  // the display state it lists; 0: every watched node
};

class WatchGroupTest : public WatchViewTest, public ::testing::WithParamInterface<GroupCase> {
 protected:
  // What the window showed of the node as the frame had taken one of its changes in.
  struct Seen {
    Kind kind;
    int status;
    bool listed;
    int image;
    bool titled;
    QString arp, service;
  };
  void Watch(const std::string& ip) {
    // After the frame's own listeners, as the window has taken the change in.
    QObject::connect(&frame->Watch(), &CWatchMode::Event, [this, ip](const WatchEvent& e) {
      if (e.address != ip || e.kind == Kind::NodeChanged || e.kind == Kind::CycleDone) return;
      const CItemNode* node = tree.nodes.FindByKey(ip.c_str());
      int status;
      tree.ReadLocked([&] {
        status = static_cast<int>(NodeWatchStatus(*node));
      });
      const int row = RowOf(ip);
      seen.push_back({e.kind, status, row >= 0, frame->NodeList()->StatusImageAt(row),
                      frame->OutputView()->WatchTitleNode() == ip, WatchRowState("ARP"), WatchRowState("http")});
    });
  }
  bool Await(Kind kind, size_t count) {
    return PumpUntil([&] { return std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.kind == kind; }) >= long(count); },
                     30000);
  }
  std::vector<Seen> seen;
};

// Each group lists the node once it belongs there and drops it once it does not, at the
// moment of the change; the node's row and its watch-status rows show the same state then.
TEST_P(WatchGroupTest, TheSelectedGroupFollowsADownAReturnAStopAndAReturningService) {
  const std::string ip = "192.168.1.10";
  net.SetHost(ip, {{0x00, 0x11, 0x22, 0x33, 0x44, 0x01}, {}});
  gds.SelectPair(1);
  Settings settings;
  settings.idleTime = 1;
  OpenFrame(settings);
  frame->show();
  std::vector<CItemPScan> services(1);
  services[0].port = kPort;
  services[0].serviceName = "http";
  tree.ReplaceServices(services);
  WatchItem http;
  http.port = kPort;
  ASSERT_TRUE(tree.SetWatchItems(tree.nodes.FindByKey(ip.c_str())->recordId, {http}));
  // Another watched node stays silent: it goes down early and stays so.
  ASSERT_TRUE(tree.EditNode("192.168.1.30", [](CItemNode& node) { node.watchEnabled = 0; }));
  ServiceSwitch service;
  frame->Watch().SetCheck(service.Check());
  Watch(ip);
  frame->RunCommand(cmd::Watch);
  SelectTreeGroup(QString::fromUtf8(GetParam().group));
  if (GetParam().status == 0) frame->NodeList()->setCurrentIndex(IndexOf(ip));

  ASSERT_TRUE(Await(Kind::Up, 1)) << "the node never came up";
  service.Set(2);
  ASSERT_TRUE(Await(Kind::ServiceStopped, 1)) << "the stop was not seen";
  service.Set(1);
  ASSERT_TRUE(Await(Kind::ServiceAnswering, 1)) << "the return was not seen";
  net.RemoveHost(ip);
  ASSERT_TRUE(Await(Kind::Down, 1)) << "the node never went down";
  net.SetHost(ip, {{0x00, 0x11, 0x22, 0x33, 0x44, 0x01}, {}});
  ASSERT_TRUE(Await(Kind::Up, 2)) << "the node never came back";
  frame->RunCommand(cmd::Watch);

  const std::vector<std::pair<Kind, int>> expected = {{Kind::Up, int(WatchStatus::Up)},
                                                      {Kind::ServiceStopped, int(WatchStatus::ServiceStopped)},
                                                      {Kind::ServiceAnswering, int(WatchStatus::Up)},
                                                      {Kind::Down, int(WatchStatus::Down)},
                                                      {Kind::Up, int(WatchStatus::Up)}};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    SCOPED_TRACE("change " + std::to_string(i) + " with " + GetParam().group + " selected");
    EXPECT_EQ(s.kind, expected[i].first);
    EXPECT_EQ(s.status, expected[i].second);
    EXPECT_EQ(s.listed, GetParam().status == 0 || GetParam().status == s.status);
    if (s.listed) {
      EXPECT_EQ(s.image, s.status);
    }
    if (GetParam().status != 0) continue;
    // Always the current row here: the watch-status tab shows the node's state as it is now.
    ASSERT_TRUE(s.titled);
    EXPECT_EQ(s.arp, s.status == int(WatchStatus::Down) ? "Down" : "Ok");
    if (s.kind != Kind::Up && s.kind != Kind::Down) {
      EXPECT_EQ(s.service, s.kind == Kind::ServiceStopped ? "タイムアウト" : "Ok");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, WatchGroupTest,
                         ::testing::Values(GroupCase{"監視対象ノード", 0}, GroupCase{"Ok", int(WatchStatus::Up)},
                                           GroupCase{"Down", int(WatchStatus::Down)},
                                           GroupCase{"サービス停止", int(WatchStatus::ServiceStopped)}),
                         [](const auto& info) { return "group" + std::to_string(info.param.status); });

// The "!" column shows a node's state, not the way its row came to be filled: what a scan's
// replies showed is what the list shows after the view was switched.
TEST_F(WatchViewTest, TheStatusColumnShowsTheSameAfterAScanAndAfterSwitchingViews) {
  WriteProfile(dir.path().toStdString(),
               {{"10.77.9.5", "00:1B:21:00:00:05", "KNOWN", "LAB"}, {"10.77.9.7", "00:1B:21:00:00:07", "SILENT", "LAB"}},
               {{"10.77.9.0", "255.255.255.240"}});
  net.SetHost("10.77.9.5", {{0x00, 0x1B, 0x21, 0x00, 0x00, 0x05}, {}});
  net.SetHost("10.77.9.6", {{0x02, 0x48, 0x57, 0x00, 0x00, 0x06}, {}});
  ASSERT_NO_FATAL_FAILURE(OpenAndScan());

  auto images = [&] {
    std::map<std::string, int> byAddress;
    for (const std::string& ip : ListedAddresses()) byAddress[ip] = frame->NodeList()->StatusImageAt(RowOf(ip));
    return byAddress;
  };
  const std::map<std::string, int> afterScan = images();
  EXPECT_EQ(afterScan.at("10.77.9.5"), int(WatchStatus::Up)) << "a known node that answered";
  EXPECT_EQ(afterScan.at("10.77.9.6"), int(WatchStatus::Up)) << "a new node";
  EXPECT_EQ(afterScan.at("10.77.9.7"), int(WatchStatus::Unknown)) << "a silent node";
  for (const char* view : {"LAB", "10.77.9.0", "全ノード一覧"}) SelectTreeGroup(view);
  EXPECT_EQ(images(), afterScan);

  // The header says what the icons stand for; each cell says what its own icon means.
  QAbstractItemModel* model = frame->NodeList()->model();
  const QString header = model->headerData(kStatusColumn, Qt::Horizontal, Qt::ToolTipRole).toString();
  for (const char* part : {"応答あり", "応答なし", "サービス停止", "未確認", "スキャン", "監視"})
    EXPECT_TRUE(header.contains(QString::fromUtf8(part))) << part << " in " << header.toStdString();
  auto cellTip = [&](const char* ip) { return model->index(RowOf(ip), kStatusColumn).data(Qt::ToolTipRole).toString(); };
  EXPECT_EQ(cellTip("10.77.9.5"), "応答あり");
  EXPECT_TRUE(cellTip("10.77.9.7").startsWith("未確認")) << cellTip("10.77.9.7").toStdString();
}

}  // namespace
}  // namespace hw::test
