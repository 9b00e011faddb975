// Watch mode driven from the window inside the namespace lab: a watched host with a watched TCP
// service is taken off the link and back and its service stopped and started; at each step the
// selected tree group follows without being selected again, the watch-status tab shows the
// host's state, and one desktop notification tells of the change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <map>

#include "alerts/desktopnotifier.h"
#include "core/globaldata.h"
#include "labfixture.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "net/addresstext.h"
#include "net/startup.h"
#include "net/threadmanager.h"
#include "ui/appfont.h"
#include "ui/commands.h"
#include "ui/mainframe.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputview.h"
#include "uifixture.h"
#include "watch/watchmode.h"

namespace hw::test {
namespace {

using namespace ui;
using Kind = WatchEvent::Kind;

struct Step {
  const char* what;
  std::vector<std::string> lab;  // the lab command that makes the change; none for the start
  const char* group;             // selected before the change; it must follow by itself
  bool listedAfter;              // whether that group lists the host once the change is seen
  const char* arp;               // the watch-status rows for the host then
  const char* service;
  Kind event;                    // the watch event the change must raise
  const char* notice;            // the one desktop notification it raises, if any
  Urgency urgency;
};

class WatchWindowLab : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitialiseGlobalState(gds, QCoreApplication::applicationFilePath().toStdString()), 0);
    gds.SetPaths(dir.filePath("hostwarden").toStdString(), dir.path().toStdString());
    gds.RestoreSelection(lab::kScannerInterface);
    Settings settings;
    settings.idleTime = 1;
    gds.SetSettings(settings);
    files.SetDirectory(dir.path().toStdString());
    host = lab::Hosts().at(1);
    ASSERT_TRUE(host.tcp);
    mac = MacToText(host.MacBytes().data());
    WriteProfile(dir.path().toStdString(), {{host.ip.c_str(), mac.c_str(), "LABHOST", "LAB", NodeType::Unknown, 1}},
                 {{"10.77.0.0", "255.255.255.0"}});
  }
  void TearDown() override {
    // A step that failed may have left the host changed; the next test of this lab gets it whole.
    if (!HasFailure()) return;
    lab::LabCommand({"link-up", std::to_string(host.index)});
    lab::LabCommand({"start-tcp", std::to_string(host.index)});
  }

  void SelectGroup(const char* text) {
    QList<QTreeWidgetItem*> found = frame->NodeTree()->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text;
    frame->NodeTree()->setCurrentItem(found.front());
  }
  bool Listed() {
    CNodeListView* list = frame->NodeList();
    for (int row = 0; row < list->RowCount(); ++row)
      if (list->NodeAt(row) && list->NodeAt(row)->ipAddress == host.ip) return true;
    return false;
  }
  QString WatchRowState(const QString& name) {
    QTreeWidget* list = frame->OutputView()->WatchStatusList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i)->text(2);
    return {};
  }
  // The watch-status tab as the operator gets it: the watched group, the host's row.
  void ShowHostsStatus() {
    SelectGroup("監視対象ノード");
    frame->NodeList()->SelectFirstRow();
  }

  // What the operator heard of each step: exactly one notification per change of the host, with
  // its urgency, and none for the watch's start. Checked once the watch is off, so that a late
  // or doubled notice is counted against its step.
  void CheckAnnouncements(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(steps[i].what);
      const std::vector<DesktopNotice>& heard = notices[i];
      std::string bodies;
      for (const DesktopNotice& notice : heard) bodies += notice.body + "; ";
      EXPECT_EQ(heard.size(), steps[i].notice ? 1u : 0u) << bodies;
      if (heard.size() != 1 || !steps[i].notice) continue;
      EXPECT_EQ(heard.front().body, steps[i].notice);
      EXPECT_EQ(heard.front().urgency, steps[i].urgency);
    }
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree tree;
  CProfileFiles files{tree, ""};
  CThreadManager threads;
  MessageScript messages;
  std::unique_ptr<CMainFrame> frame;
  lab::LabHost host;
  std::string mac;
  std::vector<Kind> events;  // the host's changes since the step began
  std::map<size_t, std::vector<DesktopNotice>> notices;  // by the step they came in
};

TEST_F(WatchWindowLab, TheGroupsAndTheStatusTabFollowAHostDownAndBackAndItsServiceStoppedAndStarted) {
  frame = std::make_unique<CMainFrame>(gds, tree, files, threads);
  frame->show();
  std::vector<CItemPScan> services(1);
  services[0].port = lab::kBannerPort;
  services[0].serviceName = "ftp";
  tree.ReplaceServices(services);
  WatchItem ftp;
  ftp.port = lab::kBannerPort;
  ASSERT_TRUE(tree.SetWatchItems(tree.nodes.FindByKey(host.ip.c_str())->recordId, {ftp}));
  QObject::connect(&frame->Watch(), &CWatchMode::Event, [&](const WatchEvent& e) {
    if (e.address == host.ip && e.kind != Kind::NodeChanged) events.push_back(e.kind);
  });

  const std::string index = std::to_string(host.index);
  const std::string stopped = "サービス (ポート " + std::to_string(lab::kBannerPort) + ") が停止しました";
  const std::string back = "サービス (ポート " + std::to_string(lab::kBannerPort) + ") の応答が戻りました";
  const std::vector<Step> steps = {
      {"watch started", {}, "Ok", true, "Ok", "Ok", Kind::Up, nullptr, Urgency::Normal},
      {"service stopped", {"stop-tcp", index}, "サービス停止", true, "Ok", "接続拒否", Kind::ServiceStopped,
       stopped.c_str(), Urgency::Critical},
      {"service started", {"start-tcp", index}, "サービス停止", false, "Ok", "Ok", Kind::ServiceAnswering,
       back.c_str(), Urgency::Normal},
      {"link down", {"link-down", index}, "Ok", false, "Down", nullptr, Kind::Down, "応答がなくなりました",
       Urgency::Critical},
      {"link up", {"link-up", index}, "Down", false, "Ok", "Ok", Kind::Up, "応答が戻りました", Urgency::Normal},
  };
  size_t current = 0;
  frame->Notifier().SetEnabled(true);
  frame->Notifier().send = [&](const DesktopNotice& notice) { notices[current].push_back(notice); };
  for (current = 0; current < steps.size(); ++current) {
    const Step& step = steps[current];
    SCOPED_TRACE(step.what);
    events.clear();
    if (step.lab.empty()) {
      frame->RunCommand(cmd::Watch);  // it selects the watched group itself
      ASSERT_TRUE(frame->WatchMode());
      SelectGroup(step.group);
    } else {
      SelectGroup(step.group);
      ASSERT_EQ(lab::LabCommand(step.lab), 0);
    }
    // The change is seen within a few cycles of a few seconds each.
    ASSERT_TRUE(PumpUntil([&] { return std::count(events.begin(), events.end(), step.event) > 0; }, 60000))
        << "no such change was seen";
    EXPECT_TRUE(PumpUntil([&] { return Listed() == step.listedAfter; }, 20000)) << "the group " << step.group;
    ShowHostsStatus();
    EXPECT_EQ(frame->OutputView()->WatchTitleNode(), host.ip);
    EXPECT_TRUE(PumpUntil([&] { return WatchRowState("ARP") == step.arp; }, 20000))
        << WatchRowState("ARP").toStdString();
    if (step.service) {
      EXPECT_TRUE(PumpUntil([&] { return WatchRowState("ftp") == QString::fromUtf8(step.service); }, 20000))
          << WatchRowState("ftp").toStdString();
    }
    // Notices go out at the end of the cycle that found the change.
    if (step.notice) {
      EXPECT_TRUE(PumpUntil([&] { return !notices[current].empty(); }, 20000)) << "no notification";
    }
  }
  current = steps.size() - 1;
  frame->RunCommand(cmd::Watch);
  EXPECT_FALSE(frame->WatchMode());
  CheckAnnouncements(steps);
}

}  // namespace
}  // namespace hw::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);
  return hw::lab::RunLabTests(argc, argv, {.hosts = 2, .tcp = 1});
}
