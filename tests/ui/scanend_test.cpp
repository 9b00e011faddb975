// What a scan in the window leaves behind: its summary line, its history row while the result
// box is still open, and the last reply time of the nodes it saw, kept in the profile.
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>

#include "discovery/networkscan.h"
#include "history/historywriter.h"
#include "model/profilefiles.h"
#include "net/addresstext.h"
#include "ui/commands.h"
#include "ui/nodelistview.h"
#include "ui/outputview.h"
#include "uifixture.h"

namespace hw::test {
namespace {

constexpr MacBytes kOwnMac = {0x02, 0x48, 0x57, 0x00, 0x00, 0x01};  // the fixture's second adapter

class ScanEndTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    gds.pairs[1].deviceNetmask = "255.255.255.240";  // fourteen addresses
    gds.SelectPair(1);
    // The scanner's own address answers on the wire as well.
    net.SetHost("10.77.9.1", {kOwnMac, {}});
    FakeHost named{{0x00, 0x1B, 0x21, 0x00, 0x00, 0x05}, {{"NODE5"}, {"LABGROUP", 0x00, true}}};
    named.mdnsName = "node5.local";
    net.SetHost("10.77.9.5", named);
    FakeHost reverseOnly{{0x02, 0x48, 0x57, 0x00, 0x00, 0x06}, {}};
    reverseOnly.dnsName = "nas6.lab.example";
    net.SetHost("10.77.9.6", reverseOnly);
    Settings settings;
    settings.arpDelay = 10;
    OpenFrame(settings);
    frame->show();
    frame->Scan().SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 20, .tailMs = 5,
                                       .openMdnsSocket = net.MdnsSockets(), .mdnsTailMs = 20,
                                       .reverseLookup = std::make_shared<CReverseLookup>(net.Reverse())});
    frame->Scan().SetSweepTail(20);
  }

  // The rows of the frame's history, as its writer reads them back.
  std::vector<HistoryEvent> HistoryRows() {
    std::optional<std::vector<HistoryEvent>> rows;
    frame->History().Read({.withWatchRows = true}, [&](const std::vector<HistoryEvent>& read) { rows = read; });
    EXPECT_TRUE(PumpUntil([&] { return rows.has_value(); })) << "the history was not read";
    return rows.value_or(std::vector<HistoryEvent>{});
  }
};

// The result box stays open while the operator looks elsewhere: the scan's end is in the history
// already, with the time the scan ended.
TEST_F(ScanEndTest, TheScanEndsInTheHistoryBeforeItsBoxIsClosed) {
  const int64_t started = NowMs();
  int64_t boxOpened = 0;
  std::vector<HistoryEvent> whileOpen;
  ui::MessageFunction script = ui::SetMessageFunction([&](const ui::MessageRequest& r) {
    if (r.caption != "スキャン結果") return MessageAnswer::Ok;
    boxOpened = NowMs();
    whileOpen = HistoryRows();
    return MessageAnswer::Ok;
  });
  frame->RunCommand(ui::cmd::Scan);
  const bool ended = PumpUntil([&] { return boxOpened != 0; }, 10000);
  ui::SetMessageFunction(std::move(script));
  ASSERT_TRUE(ended) << "no result box";

  auto finished = std::find_if(whileOpen.begin(), whileOpen.end(),
                               [](const HistoryEvent& e) { return e.kind == HistoryEvent::Kind::ScanFinished; });
  ASSERT_NE(finished, whileOpen.end()) << "the scan's end was not recorded while its box was open";
  EXPECT_GE(finished->timeMs, started);
  EXPECT_LE(finished->timeMs, boxOpened);
}

// The line counts what it names: replies and new nodes without the scanner's own interface
// (recorded first, and answering on the wire too), and every name learnt, host names included.
TEST_F(ScanEndTest, TheSummaryCountsOtherHostsAndEveryNameLearnt) {
  messages.Answer(MessageAnswer::Ok);
  frame->RunCommand(ui::cmd::Scan);
  ASSERT_TRUE(PumpUntil([&] { return frame->OutputView()->LogText().contains("スキャン: "); }, 10000));
  const QString log = frame->OutputView()->LogText();
  EXPECT_TRUE(log.contains(QRegularExpression("  14 アドレス、応答 2、新規ノード 2、取得した名前 4\r?\n")))
      << log.toStdString();
  // The result box keeps its own count, which takes the local interface in.
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"3 件の新規ノードを検出しました"});
}

// A node seen only by a scan has the time it answered, shown on the watch status tab and in its
// dialog, and a profile saved and read again keeps it.
TEST_F(ScanEndTest, AScannedNodeKeepsItsLastReplyTimeAcrossARestart) {
  const int64_t started = std::time(nullptr);
  messages.Answer(MessageAnswer::Ok);
  frame->RunCommand(ui::cmd::Scan);
  ASSERT_TRUE(PumpUntil([&] { return !messages.Shown().empty(); }, 10000));
  const int64_t ended = std::time(nullptr);

  const CItemNode* node = tree.nodes.FindByKey("10.77.9.6");
  ASSERT_NE(node, nullptr);
  const int64_t stamp = node->lastArpReply;
  EXPECT_GE(stamp, started);
  EXPECT_LE(stamp, ended);
  std::vector<std::string> listed = ListedAddresses();
  const auto row = int(std::find(listed.begin(), listed.end(), "10.77.9.6") - listed.begin());
  ASSERT_LT(row, int(listed.size()));
  frame->NodeList()->setCurrentIndex(frame->NodeList()->model()->index(row, 0));
  QString inDialog;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    if (auto* field = dialog->findChild<QLineEdit*>("lastReply")) inDialog = field->text();
    dialog->close();
  });
  frame->RunCommand(ui::cmd::NodeDetail);
  EXPECT_EQ(inDialog.toStdString(), TimeToText(stamp));

  ASSERT_EQ(files.SaveAll(), 0);
  CDataTree restarted;
  CProfileFiles restartedFiles(restarted, dir.path().toStdString());
  restartedFiles.LoadAll();
  const CItemNode* loaded = restarted.nodes.FindByKey("10.77.9.6");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->lastArpReply, stamp);
}

}  // namespace
}  // namespace hw::test
