// The dialogs' stores while workers read: the service list replaced during a port scan, and a
// node edited while a watch cycle copies it. Checks are stand-ins: nothing touches a network.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <atomic>
#include <thread>

#include "model/watchsnapshot.h"
#include "operations/portscan.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "ui/nodeoperations.h"
#include "ui/outputview.h"
#include "ui/servicelistdialog.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;
using namespace std::chrono_literals;

TEST_F(FrameTest, ReplacingTheServicesDuringAPortScanLeavesTheScanItsOwnList) {
  OpenFrame();
  std::vector<CItemPScan> services;
  for (int port = 1; port <= 120; ++port) {
    CItemPScan& s = services.emplace_back();
    s.port = port;
    s.serviceName = "svc" + std::to_string(port);
  }
  tree.ReplaceServices(services);
  std::atomic<int> checks{0};
  frame->Operations().PortScan().SetCheckFunction([&checks](const TcpCheckRequest& r, const CRunFlag&) {
    std::this_thread::sleep_for(1ms);
    ++checks;
    return std::optional<TcpCheckResult>(TcpCheckResult{.connected = 1, .resultClass = 1, .port = r.port});
  });
  frame->RunCommand(cmd::PortScan);
  ASSERT_FALSE(frame->Commands().IsEnabled(cmd::PortScan)) << "the scan runs";
  int replaced = 0;
  while (!frame->Commands().IsEnabled(cmd::PortScan) && tree.services.Count() > 1) {
    // Each store destroys the records the scan started from.
    CServiceListDialog dialog(tree, nullptr);
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
    messages.Answer(MessageAnswer::Yes);
    dialog.DeleteService();
    dialog.Store();
    ++replaced;
    QApplication::processEvents();
  }
  ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::PortScan); }, 20000));
  EXPECT_GT(replaced, 0);
  EXPECT_EQ(checks.load(), 120) << "the scan walked the services it started with";
  EXPECT_EQ(frame->OutputView()->PortScanList()->topLevelItemCount(), 120);
}

TEST_F(FrameTest, AWatchCopySeesAnEditedNodeAllOldOrAllNew) {
  OpenFrame();
  const RecordId id = frame->NodeList()->NodeIdAt(0);
  auto reset = [&] {
    tree.EditNode(id, [](CItemNode& n) {
      n.watchEnabled = 1;
      n.memo = "old";
      n.ResizeWatchItems(3);
      for (int i = 0; i < 3; ++i) n.watchItems[i].port = 21;
    });
  };
  reset();
  const std::string ip = tree.nodes.FindById(id)->ipAddress;  // a copy carries no id
  std::atomic<bool> stop{false};
  std::atomic<int> copies{0}, torn{0};
  std::thread cycle([&] {
    while (!stop) {
      for (const auto& node : SnapshotWatchedNodes(tree)) {
        if (node->ipAddress != ip) continue;
        const bool oldOne = std::string(node->memo) == "old" && node->watchItemCount == 3;
        const bool newOne = std::string(node->memo) == "new" && node->watchItemCount == 0;
        torn += !(oldOne || newOne);
        ++copies;
      }
    }
  });
  for (int i = 0; i < 40; ++i) {
    CNodeDetailDialog dialog(tree, id, nullptr);
    dialog.findChild<QPlainTextEdit*>("memo")->setPlainText("new");
    for (int tries = 0; dialog.WatchList()->topLevelItemCount() > 1 && tries < 3; ++tries) {
      dialog.WatchList()->setCurrentItem(dialog.WatchList()->topLevelItem(1));
      dialog.findChild<QPushButton*>("deleteWatchItem")->click();
    }
    dialog.Store();
    EXPECT_EQ(dialog.result(), CNodeDetailDialog::kStored);  // not ASSERT: the copying thread must end
    reset();
  }
  stop = true;
  cycle.join();
  EXPECT_GT(copies.load(), 0);
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
}  // namespace hw::test
