// The ARP guard as the operator sees it: an alarm on the node's row, in the tree and in the node
// dialog until confirmed; the switch, kept in the settings file; a capture that cannot open.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/settings.h"
#include "guard/arpguard.h"
#include "net/addresstext.h"
#include "net/capturethread.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/guardalarmbox.h"
#include "ui/icons.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputview.h"
#include "ui/uitext.h"
#include "modaldialog.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

const char kAlphaIp[] = "192.168.1.10";  // a fixed-address node of the sample profile
const MacBytes kIntruder = {0x02, 0x66, 0x66, 0x00, 0x00, 0x01};
const char kStarted[] = "ARPガードを開始しました。";
const char kEndedByFailure[] = "ARPガードを終了しました: インターフェイスを開けませんでした。";

class GuardFrameTest : public FrameTest {
 protected:
  // A shown window whose guard knows the machine, and whose new nodes' names are asked of the
  // in-process network only.
  void OpenGuardedFrame(const Settings& settings = {}) {
    OpenFrame(settings);
    frame->show();
    frame->Scan().SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 20, .tailMs = 5});
    frame->Guard().SetSelf({.address = "192.168.1.254", .mac = "02:48:57:00:00:01", .gateway = ""});
  }
  void TearDown() override {
    if (frame) PumpUntil([&] { return !threads.NameQueryExists(); });
    FrameTest::TearDown();
  }
  void Hear(const char* ip, const MacBytes& mac) {
    ArpSender sender{{}, mac};
    TextToAddr(ip, sender.address.data());
    frame->Guard().Hear(sender);
  }
  RecordId NodeId(const char* ip) { return tree.nodes.FindByKey(ip)->recordId; }
  // A cell of the node's row as the list shows it.
  QModelIndex Cell(RecordId id, int column) {
    CNodeListView* list = frame->NodeList();
    for (int row = 0; row < list->RowCount(); ++row)
      if (list->NodeIdAt(row) == id) return list->model()->index(row, column);
    ADD_FAILURE() << "no row for node " << id;
    return {};
  }
  QTreeWidgetItem* AlarmGroup() { return frame->NodeTree()->Root(CNodeTreeView::Group::Alarmed); }
  bool GuardChecked() { return frame->Commands().IsChecked(cmd::ArpGuard); }
  int ArpGuardSetting() { return LoadSettingsFile(gds.iniPath).arpGuard; }
  QString Log() { return frame->OutputView()->LogText(); }
};

TEST_F(GuardFrameTest, AnAlarmMarksTheRowTheTreeAndTheDialogUntilConfirmed) {
  OpenGuardedFrame();
  const RecordId alpha = NodeId(kAlphaIp);
  Hear(kAlphaIp, kIntruder);  // another MAC answers for the fixed node's address
  const GuardAlarm* alarm = frame->Guard().OpenAlarm(alpha);
  ASSERT_NE(alarm, nullptr);
  const QString text = Qs(AlarmText(*alarm));
  EXPECT_TRUE(Log().contains(text + "\n")) << Log().toStdString();
  // The history tab names the alarm and the MAC it was claimed from.
  frame->NodeList()->setCurrentIndex({});
  frame->ShowOutputTab(kTabHistory);
  QTreeWidget* history = frame->OutputView()->HistoryList();
  EXPECT_TRUE(PumpUntil([&] {
    return history->topLevelItemCount() > 0 && history->topLevelItem(0)->text(1) == "アドレスの乗っ取り";
  })) << "the alarm is not on the history tab";
  if (history->topLevelItemCount() > 0) {
    EXPECT_EQ(history->topLevelItem(0)->text(4), "ノードのMAC 00:11:22:33:44:01");
  }

  // The row: the warning mark first, the alarm whichever cell the pointer is on.
  const qint64 mark = Icon(IconId::GuardAlarm).cacheKey();
  EXPECT_EQ(Cell(alpha, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), mark);
  for (int column = 0; column < frame->NodeList()->model()->columnCount(); ++column)
    EXPECT_EQ(Rendered(Cell(alpha, column).data(Qt::ToolTipRole).toString()), text) << column;
  EXPECT_NE(Cell(NodeId("192.168.1.20"), 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), mark);

  // The tree: "警告" under the watched nodes, naming the node; it lists the node alone.
  ASSERT_EQ(AlarmGroup()->parent(), frame->NodeTree()->Root(CNodeTreeView::Group::Watched));
  EXPECT_EQ(AlarmGroup()->text(0), "警告");
  ASSERT_EQ(AlarmGroup()->childCount(), 1);
  EXPECT_EQ(AlarmGroup()->child(0)->text(0), "192.168.1.10 (ALPHA)");
  EXPECT_EQ(Rendered(AlarmGroup()->child(0)->toolTip(0)), text);
  frame->NodeTree()->setCurrentItem(AlarmGroup()->child(0));
  EXPECT_EQ(ListedAddresses(), std::vector<std::string>{kAlphaIp});
  frame->NodeTree()->setCurrentItem(AlarmGroup());
  EXPECT_EQ(ListedAddresses(), std::vector<std::string>{kAlphaIp});

  // The node dialog shows the alarm as text; "確認" closes it there and then.
  bool boxShown = false, boxHiddenAfter = false;
  QString boxText;
  OnModal<CNodeDetailDialog>([&](CNodeDetailDialog& dialog) {
    auto* box = dialog.findChild<CGuardAlarmBox*>("guardAlarm");
    if (box) {
      boxShown = !box->isHidden();
      boxText = box->findChild<QLabel*>("guardAlarmText")->text();
      EXPECT_EQ(box->findChild<QLabel*>("guardAlarmText")->textFormat(), Qt::PlainText);
      box->findChild<QPushButton*>("acknowledgeAlarm")->click();
      boxHiddenAfter = box->isHidden();
    }
    dialog.reject();
  });
  frame->RunCommand(cmd::NodeDetail);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(boxText, text);
  EXPECT_TRUE(boxHiddenAfter);

  EXPECT_EQ(frame->Guard().OpenAlarm(alpha), nullptr);
  EXPECT_EQ(AlarmGroup()->childCount(), 0);
  EXPECT_TRUE(ListedAddresses().empty()) << "the group still lists the node";
  frame->NodeTree()->SelectAllNodes();
  EXPECT_NE(Cell(alpha, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), mark);
  EXPECT_FALSE(Rendered(Cell(alpha, 0).data(Qt::ToolTipRole).toString()).contains(text));
}

TEST_F(GuardFrameTest, TheSwitchRunsTheGuardAndItsStateSurvivesARestart) {
  OpenGuardedFrame();
  QComboBox* interfaces = frame->findChild<QComboBox*>("interfaceList");
  frame->RunCommand(cmd::ArpGuard);
  ASSERT_TRUE(frame->Guard().Running());
  EXPECT_TRUE(GuardChecked());
  EXPECT_TRUE(threads.GuardExists());
  EXPECT_EQ(ArpGuardSetting(), 1) << "kept at once, not only when the window closes";
  EXPECT_FALSE(interfaces->isEnabled()) << "the interface changed under the guard's capture";
  ASSERT_TRUE(PumpUntil([&] { return Log().contains(kStarted); }));

  CloseFrame();
  EXPECT_FALSE(threads.GuardExists());
  EXPECT_EQ(ArpGuardSetting(), 1) << "closing the window is no switching off";
  gds.SetSettings({});
  gds.LoadSettings();
  frame = std::make_unique<CMainFrame>(gds, tree, files, threads);
  frame->show();
  ASSERT_TRUE(PumpUntil([&] { return frame->Guard().Running(); })) << "not restored at start";
  EXPECT_TRUE(GuardChecked());

  frame->RunCommand(cmd::ArpGuard);
  EXPECT_FALSE(frame->Guard().Running());
  EXPECT_FALSE(GuardChecked());
  EXPECT_FALSE(threads.GuardExists());
  EXPECT_FALSE(threads.CaptureExists());
  EXPECT_TRUE(frame->findChild<QComboBox*>("interfaceList")->isEnabled());
  EXPECT_EQ(ArpGuardSetting(), 0);
}

TEST_F(GuardFrameTest, AGuardWhoseCaptureCannotOpenTurnsTheSwitchOffAndSaysWhyOnce) {
  // The capture loop itself, over a device that refuses to open.
  net.openFails = true;
  threads.SetCaptureBody(RunCapture);
  gds.SelectPair(1);
  Settings settings;
  settings.arpGuard = 1;  // switched on as the window last closed
  ASSERT_EQ(SaveSettingsFile(gds.iniPath, settings), 0);
  OpenGuardedFrame(settings);
  ASSERT_TRUE(PumpUntil([&] { return Log().contains(kEndedByFailure); }, 20000)) << Log().toStdString();
  EXPECT_FALSE(frame->Guard().Running());
  EXPECT_FALSE(GuardChecked());
  EXPECT_FALSE(threads.GuardExists());
  EXPECT_FALSE(threads.CaptureExists());
  EXPECT_EQ(ArpGuardSetting(), 0);
  EXPECT_TRUE(frame->OutputVisible());
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabOutput);
  QApplication::processEvents();  // what was posted with the failure
  const QString log = Log();
  EXPECT_TRUE(log.contains("Pcapデバイスのオープンに失敗しました\n  fake: permission denied: hwtest1")) << log.toStdString();
  EXPECT_EQ(log.count(kEndedByFailure), 1) << log.toStdString();

  // The switch is backed off: the command starts the guard again.
  net.openFails = false;
  frame->RunCommand(cmd::ArpGuard);
  ASSERT_TRUE(PumpUntil([&] { return Log().contains(kStarted); }));
  EXPECT_TRUE(frame->Guard().Running());
  EXPECT_TRUE(GuardChecked());
}

}  // namespace
}  // namespace hw::test
