// The node operations from the window: the port scan's refusal, rows and command state, the
// ping's command state and output. Checks and the ping program are stand-ins: nothing here
// touches a network.
#include <QTreeWidget>
#include <atomic>
#include <thread>

#include "core/cp932.h"
#include "operations/portscan.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/nodelistview.h"
#include "ui/nodeoperations.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include <QPushButton>

#include "ui/progresswindow.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;
using namespace std::chrono_literals;

class OperationsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    OpenFrame();
    frame->Operations().PortScan().SetCheckFunction(
        [this](const TcpCheckRequest& r, const CRunFlag& run) {
          while (!release && run.load() != 0) std::this_thread::sleep_for(1ms);
          TcpCheckResult result{.resultClass = 3, .port = r.port};
          if (r.port == 21 || r.port == 4444) {
            result.connected = result.resultClass = 1;
            result.received = r.port == 21 ? "220 ready\r\n" : "";
          }
          return std::optional<TcpCheckResult>(result);
        });
  }
  void KeepServices(std::initializer_list<int> ports) {
    std::vector<CItemPScan> kept;
    for (int port : ports) {
      CItemPScan& s = kept.emplace_back();
      s.port = port;
      s.serviceName = port == 21 ? "ftp" : "svc";
      s.description = "desc";
    }
    tree.ReplaceServices(kept);
  }
  std::string SelectedIp() { return std::string(frame->NodeList()->SelectedNode()->ipAddress); }
  std::atomic<bool> release{false};
};

TEST_F(OperationsTest, NothingToScanWithAnEmptyListOrEveryServiceUnticked) {
  for (bool empty : {true, false}) {
    messages.Clear();
    KeepServices(empty ? std::initializer_list<int>{} : std::initializer_list<int>{21, 22});
    for (int i = 0; i < tree.services.Count(); ++i) tree.services.At(i)->scanEnabled = 0;
    frame->RunCommand(cmd::PortScan);
    ASSERT_TRUE(PumpUntil([this] { return !messages.Shown().empty(); })) << empty;
    ASSERT_EQ(messages.Shown().size(), 1u) << empty;
    EXPECT_EQ(messages.Shown()[0].text, "スキャン対象がありません。");
    EXPECT_EQ(messages.Shown()[0].caption, "");
    EXPECT_EQ(frame->ProgressWindow(), nullptr);
    EXPECT_TRUE(frame->Commands().IsEnabled(cmd::PortScan));
  }
}

TEST_F(OperationsTest, PortScanLocksItsCommandAndListsOpenPortsWithTheirFirstBytes) {
  KeepServices({21, 23, 4444});
  const std::string ip = SelectedIp();
  frame->RunCommand(cmd::PortScan);
  ASSERT_NE(frame->ProgressWindow(), nullptr);
  EXPECT_EQ(frame->ProgressWindow()->windowTitle().toStdString(), "[" + ip + "] をポートスキャン中...");
  EXPECT_FALSE(frame->Commands().IsEnabled(cmd::PortScan));
  EXPECT_TRUE(frame->Commands().IsEnabled(cmd::Ping));
  EXPECT_EQ(frame->OutputPane()->Title().toStdString(), "ﾎﾟｰﾄｽｷｬﾝ結果 -[ " + ip + " ]-");
  release = true;
  ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::PortScan); }));
  EXPECT_EQ(frame->ProgressWindow(), nullptr);
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabPortScan);
  QTreeWidget* list = frame->OutputView()->PortScanList();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  std::map<QString, QTreeWidgetItem*> rows;
  for (int i = 0; i < 2; ++i) rows[list->topLevelItem(i)->text(0)] = list->topLevelItem(i);
  ASSERT_TRUE(rows.count("21") && rows.count("4444"));
  EXPECT_EQ(rows["21"]->text(1), "ftp");
  EXPECT_EQ(rows["21"]->toolTip(2), "220 ready??");
  EXPECT_EQ(rows["4444"]->text(1), "svc");
  EXPECT_TRUE(rows["4444"]->toolTip(0).isEmpty());
}

TEST_F(OperationsTest, AbortedPortScanSaysSo) {
  KeepServices({21, 23});
  frame->RunCommand(cmd::PortScan);
  ASSERT_NE(frame->ProgressWindow(), nullptr);
  EXPECT_FALSE(frame->Commands().IsEnabled(cmd::PortScan));
  frame->ProgressWindow()->AbortButton()->click();
  ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::PortScan) && !messages.Shown().empty(); }));
  EXPECT_EQ(frame->ProgressWindow(), nullptr);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "処理を中断しました。");
  EXPECT_EQ(messages.Shown()[0].caption, "ポートスキャン");
}

TEST_F(OperationsTest, PingLocksItsCommandAndItsOutputReplacesTheLog) {
  frame->Operations().Ping().SetCommandLine([](const std::string& ip) {
    return std::vector<std::string>{"sh", "-c", "sleep 0.3; echo reply from \"$0\"", ip};
  });
  const std::string ip = SelectedIp();
  frame->OutputView()->AppendLog("earlier line\n");
  frame->RunCommand(cmd::Ping);
  EXPECT_FALSE(frame->Commands().IsEnabled(cmd::Ping));
  EXPECT_TRUE(frame->Commands().IsEnabled(cmd::PortScan));
  EXPECT_EQ(frame->StatusText(), "Ping実行中...");
  EXPECT_TRUE(frame->OutputVisible());
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabOutput);
  ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::Ping); }));
  EXPECT_EQ(frame->StatusText(), "Ready");
  EXPECT_EQ(frame->OutputView()->LogText().toStdString(), "reply from " + ip + "\n");

  // A ping that ends while watch mode is on gives the status back to watch mode.
  frame->RunCommand(cmd::Ping);
  frame->RunCommand(cmd::Watch);
  ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::Ping); }));
  EXPECT_EQ(frame->StatusText(), "監視モード実行中...");
}

}  // namespace
}  // namespace hw::test
