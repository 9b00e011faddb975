// A scan driven from the window inside the namespace lab: the scanner's interface in the bar,
// the scan command, real ARP replies and NetBIOS answers, and what the views show at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <set>

#include "core/globaldata.h"
#include "discovery/networkscan.h"
#include "labfixture.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "net/startup.h"
#include "net/threadmanager.h"
#include "ui/appfont.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/mainframe.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

TEST(ScanLab, ScanFromTheWindowListsEveryHostWithItsNames) {
  QTemporaryDir dir;
  CGlobalDataStorage gds;
  ASSERT_EQ(InitialiseGlobalState(gds, QCoreApplication::applicationFilePath().toStdString()), 0);
  gds.SetPaths(dir.filePath("hostwarden").toStdString(), dir.path().toStdString());
  gds.RestoreSelection(lab::kScannerInterface);
  ASSERT_EQ(gds.SelectedPair()->adapterName, lab::kScannerInterface);
  Settings settings;
  settings.arpDelay = 10;
  gds.SetSettings(settings);
  CDataTree tree;
  CProfileFiles files(tree, dir.path().toStdString());
  CThreadManager threads;
  MessageScript messages;
  CMainFrame frame(gds, tree, files, threads);
  frame.show();

  bool finished = false;
  bool lockedWhileScanning = false;
  QObject::connect(&frame.Scan(), &CNetworkScan::Event, [&](const ScanEvent& e) {
    finished |= e.finished;
    if (e.kind == ScanEvent::Kind::New)
      lockedWhileScanning = !frame.findChild<QComboBox*>("interfaceList")->isEnabled() &&
                            !frame.Commands().IsEnabled(cmd::Scan);
  });
  frame.RunCommand(cmd::Scan);
  EXPECT_NE(frame.ProgressWindow(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return finished && !messages.Shown().empty(); }, 90000));
  EXPECT_TRUE(lockedWhileScanning);

  const size_t hosts = lab::Hosts().size();  // the scanner and its test hosts
  ASSERT_FALSE(messages.Shown().empty());
  EXPECT_EQ(messages.Shown().back().text, std::to_string(hosts) + " 件の新規ノードを検出しました");
  EXPECT_EQ(messages.Shown().back().caption, "スキャン結果");
  EXPECT_EQ(frame.ProgressWindow(), nullptr);
  EXPECT_TRUE(frame.findChild<QComboBox*>("interfaceList")->isEnabled());
  EXPECT_TRUE(frame.Commands().IsEnabled(cmd::Scan));

  // Every host is a new-node row and a node-list row, with the names its name service gave.
  CNewNodeListView* fresh = frame.OutputView()->NewNodeList();
  ASSERT_EQ(fresh->RowCount(), int(hosts));
  EXPECT_EQ(frame.OutputView()->currentIndex(), kTabNewNodes);
  EXPECT_TRUE(frame.OutputVisible());
  CNodeListView* list = frame.NodeList();
  ASSERT_EQ(list->RowCount(), int(hosts));
  std::set<std::string> listed;
  for (int row = 0; row < list->RowCount(); ++row) {
    QString ip = list->model()->index(row, 0).data().toString();
    listed.insert(ip.toStdString());
    EXPECT_EQ(list->StatusImageAt(row), 1) << ip.toStdString();
  }
  for (const lab::LabHost& host : lab::Hosts()) {
    EXPECT_TRUE(listed.count(host.ip)) << host.ip;
    if (host.netbiosName.empty()) continue;
    CItemNode* node = tree.nodes.FindByKey(host.ip.c_str());
    ASSERT_NE(node, nullptr) << host.ip;
    int row = -1;
    for (int r = 0; r < list->RowCount(); ++r)
      if (list->NodeAt(r) == node) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->model()->index(row, 3).data().toString().toStdString(), host.netbiosName);
    EXPECT_EQ(list->model()->index(row, 4).data().toString().toStdString(), host.workgroup);
  }
  // The tree learnt the segment and the workgroups.
  QTreeWidgetItem* segments = frame.NodeTree()->Root(CNodeTreeView::Group::Segments);
  ASSERT_EQ(segments->childCount(), 1);
  EXPECT_EQ(segments->child(0)->text(0), "10.77.0.0");
  std::set<std::string> groups;
  QTreeWidgetItem* workgroups = frame.NodeTree()->Root(CNodeTreeView::Group::Workgroups);
  for (int i = 0; i < workgroups->childCount(); ++i) groups.insert(workgroups->child(i)->text(0).toStdString());
  for (const lab::LabHost& host : lab::Hosts()) {
    if (!host.workgroup.empty()) {
      EXPECT_TRUE(groups.count(host.workgroup)) << host.workgroup;
    }
  }
}

}  // namespace
}  // namespace hw::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);
  return hw::lab::RunLabTests(argc, argv, {.hosts = 6, .netbios = 3, .tcp = 0});
}
