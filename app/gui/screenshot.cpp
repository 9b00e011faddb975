// hostwarden-screenshot: renders the main window, the settings sheet and the About box to PNG
// files. With --lab it runs a real scan first (it must run inside the namespace lab, on its
// scanner interface); otherwise it shows a small demonstration profile.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/globaldata.h"
#include "core/result.h"
#include "core/translation.h"
#include "discovery/networkscan.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "history/historywriter.h"
#include "net/startup.h"
#include "net/threadmanager.h"
#include "ui/aboutdialog.h"
#include "ui/appfont.h"
#include "ui/commands.h"
#include "ui/historyview.h"
#include "ui/mainframe.h"
#include "ui/nodedetaildialog.h"
#include "ui/messagebox.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputview.h"
#include "ui/servicelistdialog.h"
#include "ui/settingssheet.h"

namespace {

using namespace hw;

void Pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

bool Save(QWidget& widget, const QString& path) {
  bool ok = widget.grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.toUtf8().constData());
  return ok;
}

struct DemoNode {
  const char* ip;
  const char* mac;
  const char* name;
  const char* group;
  int type;
};

// A small office: what a finished scan of 192.168.10.0/24 looks like.
const DemoNode kDemoNodes[] = {
    {"192.168.10.1", "00:1A:2B:10:00:01", "", "", 6},
    {"192.168.10.2", "00:1A:2B:10:00:02", "", "", 7},
    {"192.168.10.10", "00:1A:2B:10:00:0A", "FILESRV", "OFFICE", 3},
    {"192.168.10.21", "00:1A:2B:10:00:15", "SATO-PC", "OFFICE", 1},
    {"192.168.10.22", "00:1A:2B:10:00:16", "SUZUKI-NB", "OFFICE", 2},
    {"192.168.10.23", "00:1A:2B:10:00:17", "TANAKA-PC", "OFFICE", 1},
    {"192.168.10.40", "00:1A:2B:10:00:28", "PRN-2F", "OFFICE", 4},
    {"192.168.10.41", "00:1A:2B:10:00:29", "MFP-1F", "OFFICE", 5},
    {"192.168.10.60", "00:1A:2B:10:00:3C", "LAB-WS", "LABTEAM", 1},
    {"192.168.10.80", "00:1A:2B:10:00:50", "", "", 8},
};

void WriteDemoProfile(const std::string& directory) {
  CDataTree store;
  CProfileFiles files(store, directory);
  for (const DemoNode& d : kDemoNodes) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = d.ip;
    node->macAddress = d.mac;
    node->computerName = d.name;
    node->workgroup = d.group;
    node->nodeType = static_cast<NodeType>(d.type);
    node->watchEnabled = d.type == 3 || d.type == 6;
    store.AddNode(std::move(node));
  }
  store.CreateSegment("192.168.10.0", "255.255.255.0");
  files.SaveAll();
}

// The latest scan's findings, as the new-node tab shows them.
void ShowDemoNewNodes(CDataTree& store, ui::CMainFrame& frame) {
  for (const DemoNode& d : {kDemoNodes[4], kDemoNodes[8], kDemoNodes[9]}) {
    auto node = std::make_unique<CItemNewNode>();
    node->ipAddress = d.ip;
    node->macAddress = d.mac;
    node->computerName = d.name;
    node->workgroup = d.group;
    store.AddNewNode(std::move(node));
  }
  for (int row : {0, 2}) store.AnnounceWatchStatus(frame.NodeList()->NodeIdAt(row), WatchStatus::Up);
  store.AnnounceWatchStatus(frame.NodeList()->NodeIdAt(1), WatchStatus::ServiceStopped);
  RecordResult(rc::DhcpAddressChanged, "192.168.10.35 -> 192.168.10.22 (00:1A:2B:10:00:16)");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::UseJapaneseFont(app);
  QString out = "docs/screenshots";
  bool lab = false;
  bool english = false;  // the English texts, into files named *-en.png
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lab") == 0) lab = true;
    if (std::strcmp(argv[i], "--english") == 0) english = true;
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
  }
  QDir().mkpath(out);
  InstallTranslations(app, english ? LanguageChoice::English : LanguageChoice::Japanese);
  const QString suffix = english ? "-en.png" : ".png";
  std::string lastMessage;
  ui::SetMessageFunction([&](const ui::MessageRequest& r) {
    lastMessage = r.text;
    std::printf("message: %s\n", r.text.c_str());
    return r.buttons == ui::MessageButtons::Ok ? ui::MessageAnswer::Ok : ui::MessageAnswer::No;
  });

  QTemporaryDir data;
  CGlobalDataStorage gds;
  if (lab) {
    if (InitialiseGlobalState(gds, QCoreApplication::applicationFilePath().toStdString()) != 0) {
      std::fprintf(stderr, "%s\n", ResultBoxText().c_str());
      return 1;
    }
    gds.RestoreSelection("scan0");
  } else {
    InterfacePair pair;
    pair.deviceName = pair.adapterName = "eth0";
    pair.description = "Intel(R) Ethernet Connection (demo)";
    pair.mac = {0x00, 0x1A, 0x2B, 0x10, 0x00, 0x05};
    pair.deviceAddress = "192.168.10.5";
    pair.deviceNetmask = "255.255.255.0";
    gds.pairs = {pair};
    gds.SelectPair(0);
    WriteDemoProfile(data.path().toStdString());
  }
  gds.SetPaths(data.filePath("hostwarden").toStdString(), data.path().toStdString());
  Settings settings;
  settings.arpDelay = 10;
  gds.SetSettings(settings);

  CDataTree tree;
  CProfileFiles files(tree, data.path().toStdString());
  CThreadManager threads;
  {
    ui::CMainFrame frame(gds, tree, files, threads);
    frame.show();
    Pump(200);
    if (lab) {
      bool finished = false;
      QObject::connect(&frame.Scan(), &CNetworkScan::Event, [&](const ScanEvent& e) { finished |= e.finished; });
      frame.RunCommand(ui::cmd::Scan);
      if (!PumpUntil([&] { return finished; }, 120000)) {
        std::fprintf(stderr, "the scan did not finish\n");
        return 1;
      }
      frame.NodeList()->SelectFirstRow();
    } else {
      ShowDemoNewNodes(tree, frame);
    }
    frame.NodeTree()->expandAll();
    frame.ShowOutputTab(ui::kTabNewNodes);
    Pump(300);
    bool ok = Save(frame, out + "/mainwindow" + suffix);

    ui::CSettingsSheet sheet(gds.GetSettings(), &frame);
    sheet.Pages()->setCurrentIndex(1);
    sheet.show();
    Pump(200);
    ok &= Save(sheet, out + "/settings" + suffix);
    sheet.hide();

    ui::CAboutDialog about(&frame);
    about.show();
    Pump(200);
    ok &= Save(about, out + "/about" + suffix);
    about.hide();

    // A watched node with the ARP row and two service rows, and the service list.
    if (tree.services.Count() == 0) files.LoadDefaultServices();
    const int detailRow = frame.NodeList()->RowCount() > 2 ? 2 : 0;
    const RecordId detailNode = frame.NodeList()->NodeIdAt(detailRow);
    tree.EditNode(detailNode, [english](CItemNode& node) {
      node.watchEnabled = 1;
      node.memo = english ? "2F server room" : "2F サーバー室";  // records hold UTF-8
      node.ResizeWatchItems(2);
      node.watchItems[0].port = 80;
      node.watchItems[1].port = 445;
      node.watchItems[1].enabled = 0;
    });
    ui::CNodeDetailDialog detail(tree, detailNode, &frame);
    detail.show();
    Pump(200);
    ok &= Save(detail, out + "/nodedetail" + suffix);
    detail.hide();

    ui::CServiceListDialog services(tree, &frame);
    services.show();
    services.List()->setCurrentItem(services.List()->topLevelItem(2));
    Pump(200);
    ok &= Save(services, out + "/servicelist" + suffix);
    services.hide();

    // A day of the watched node's history: the history tab lists it, the availability shows it.
    using Kind = HistoryEvent::Kind;
    const CItemNode* watched = tree.nodes.FindById(detailNode);
    const std::string ip(watched->ipAddress), mac(watched->macAddress);
    const int64_t now = NowMs(), hour = 3600 * 1000;
    const std::vector<HistoryEvent> day = {
        {now - 20 * hour, Kind::WatchStarted, "", "", ""},      {now - 20 * hour + 2000, Kind::Up, ip, mac, ""},
        {now - 14 * hour, Kind::ServiceStopped, ip, mac, "80"}, {now - 12 * hour, Kind::ServiceAnswering, ip, mac, "80"},
        {now - 6 * hour, Kind::Down, ip, mac, ""},              {now - 5 * hour, Kind::Up, ip, mac, ""}};
    for (const HistoryEvent& e : day) frame.History().Record(e);
    frame.NodeList()->setCurrentIndex(frame.NodeList()->model()->index(detailRow, 0));
    frame.ShowOutputTab(ui::kTabHistory);
    PumpUntil([&] { return frame.OutputView()->HistoryList()->topLevelItemCount() >= 5; }, 5000);
    Pump(300);
    ok &= Save(frame, out + "/history" + suffix);
    ui::CAvailabilityView availability(nullptr);
    availability.SetEvents(day, now);
    availability.resize(420, availability.sizeHint().height());
    availability.show();
    Pump(200);
    ok &= Save(availability, out + "/availability" + suffix);
    availability.hide();
    if (lab) std::printf("scan result: %s\n", lastMessage.c_str());
    if (!ok) return 1;
  }
  return 0;
}
