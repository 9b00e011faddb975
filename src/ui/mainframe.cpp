#include "ui/mainframe.h"
#include "ui/nodeoperations.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <QVBoxLayout>

#include "alerts/desktopnotifier.h"
#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "core/uiqueue.h"
#include "core/version.h"
#include "discovery/networkscan.h"
#include "guard/arpguard.h"
#include "history/eventrecording.h"
#include "metrics/metricsendpoint.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/guardpresenter.h"
#include "ui/icons.h"
#include "ui/interfacebar.h"
#include "ui/messagebox.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/profiledamage.h"
#include "ui/progressstrip.h"
#include "watch/watchmode.h"
#include "ui/progresswindow.h"
#include "ui/proportionalsplitter.h"
#include "ui/scanpresenter.h"
#include "ui/uitext.h"
#include "ui/windowlayout.h"
#include "ui/watchtray.h"
#include "vendor/vendorregistry.h"

namespace hw::ui {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kLeftShare = 0.25;
constexpr double kListShare = 0.5;
constexpr int kTreeHeight = 260;
constexpr int kFallbackStripHeight = 90;

const char kReady[] = "Ready";

struct MenuSpec {
  const char* title;
  std::vector<int> commands;  // 0 is a separator
};

const std::vector<MenuSpec>& Menus() {
  // The four profile commands of the File menu are removed; the export and exit remain.
  static const std::vector<MenuSpec> menus = {
      {QT_TRANSLATE_NOOP("MainFrame", "ファイル(&F)"), {cmd::Export, 0, cmd::AppExit}},
      {QT_TRANSLATE_NOOP("MainFrame", "表示(&V)"),
       {cmd::ViewToolbar, cmd::ViewStatusBar, cmd::ViewInterfaceBar, cmd::ViewOutput}},
      {QT_TRANSLATE_NOOP("MainFrame", "ノード操作(&N)"),
       {cmd::NodeDetail, cmd::Ping, cmd::PortScan, cmd::Remote, cmd::WakeOnLan, cmd::SharedFolder,
        cmd::DeleteNode}},
      {QT_TRANSLATE_NOOP("MainFrame", "ネットワーク操作(&L)"), {cmd::Scan, cmd::Watch, cmd::ArpGuard}},
      {QT_TRANSLATE_NOOP("MainFrame", "設定(&C)"), {cmd::ServiceList, cmd::Settings}},
      {QT_TRANSLATE_NOOP("MainFrame", "ヘルプ(&H)"), {cmd::About}},
  };
  return menus;
}

const std::vector<int>& ToolbarCommands() {
  static const std::vector<int> buttons = {
      cmd::ViewOutput, cmd::ViewInterfaceBar, 0, cmd::NodeDetail, cmd::Ping, cmd::PortScan,
      cmd::Remote, cmd::WakeOnLan, cmd::SharedFolder, cmd::DeleteNode, 0, cmd::Scan, cmd::Watch, 0,
      cmd::ServiceList, cmd::Settings, 0, cmd::About};
  return buttons;
}

}  // namespace

CMainFrame::CMainFrame(CGlobalDataStorage& gds, CDataTree& tree, CProfileFiles& files, CThreadManager& threads)
    : gds_(gds), tree_(tree), files_(files), commands_(new CCommandTable(this)),
      history_(std::make_unique<CHistoryWriter>(HistoryPath(gds.programDirectory),
                                                gds.GetSettings().historyRetentionDays)),
      notifier_(std::make_unique<CDesktopNotifier>(tree)),
      scan_(std::make_unique<CNetworkScan>(tree, threads)),
      watch_(std::make_unique<CWatchMode>(tree, threads, *scan_)),
      guard_(std::make_unique<CArpGuard>(tree, threads, *scan_)),
      scanPresenter_(std::make_unique<CScanPresenter>(*this, *scan_)),
      operations_(std::make_unique<CNodeOperations>(*this, tree, threads)) {
  setObjectName("mainFrame");
  setWindowTitle(QStringLiteral("Hostwarden Ver. β%1").arg(kVersion));
  setWindowIcon(Icon(IconId::App));
  setContextMenuPolicy(Qt::NoContextMenu);  // the toolbar row is toggled by its command only
  BuildMenus();
  BuildToolbar();
  BuildStatusBar();
  for (int id : {cmd::ViewToolbar, cmd::ViewStatusBar, cmd::ViewInterfaceBar, cmd::ViewOutput})
    commands_->SetChecked(id, true);
  BuildLayout();
  ConnectCommands();
  resize(kWidth, kHeight);
  setMinimumSize(MinimumSize());

  strip_->Follow(*watch_);
  // A watch's change is sent as a notice and recorded before the window shows it.
  AttachNotifier(*notifier_, *watch_);
  AttachHistory(*history_, *watch_);
  // The views follow each node's changes as they come; the history tab, while shown, takes
  // the changes of each cycle and of each scan in.
  connect(watch_.get(), &CWatchMode::Event, this, [this](const WatchEvent& e) {
    if (!e.address.empty()) FollowWatchedNode(e.address);
    if (e.kind == WatchEvent::Kind::CycleDone || e.kind == WatchEvent::Kind::Stopped) RefreshHistory();
    if (e.kind == WatchEvent::Kind::Started) tray_->Show();
    if (e.kind == WatchEvent::Kind::Stopped) OnWatchStopped();
    if (e.kind == WatchEvent::Kind::NodeChanged || e.kind == WatchEvent::Kind::Down) tray_->Refresh();
  });
  // The guard as the watch: noticed and recorded first, then shown.
  AttachNotifier(*notifier_, *guard_);
  AttachHistory(*history_, *guard_);
  guardPresenter_ = std::make_unique<CGuardPresenter>(*this, *guard_, gds_);
  nodeList_->FollowGuard(*guard_);
  nodeTree_->FollowGuard(*guard_);
  metrics_ = std::make_unique<CMetricsEndpoint>(
      tree, *watch_, *scan_, *guard_, [this] { return gds_.GetSettings(); }, PostOutputText);
  AttachHistory(*history_, *scan_);  // so that the refresh below finds the scan's row
  connect(scan_.get(), &CNetworkScan::Event, this, [this](const ScanEvent& e) {
    if (e.finished) RefreshHistory();
  });
  // The capture's interface is fixed while it runs.
  connect(&threads, &CThreadManager::CaptureRunning, this,
          [this](bool running) { interfaceBar_->SetListEnabled(!running); });
  connect(nodeList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    RefreshWatchStatus();
    RefreshHistory();
  });
  connect(OutputView(), &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == kTabHistory) RefreshHistory();
  });
  // A scan's first new node brings its tab forward and lists all nodes, where it is adopted.
  connect(&tree_, &CDataTree::NewNodeAdded, this, [this] {
    nodeTree_->SelectAllNodes();
    ShowOutputTab(kTabNewNodes);
  });
  tray_ = std::make_unique<CWatchTray>(tree_, *this);
  SetOutputSink([view = OutputView()](const std::string& text) { view->AppendLog(text); });

  files_.LoadAll();
  nodeTree_->setCurrentItem(nullptr);  // so that selecting the root fills the list
  nodeTree_->SelectAllNodes();
  nodeList_->setFocus();
  strip_->hide();
  RunCommand(cmd::ViewOutput);  // the output pane starts hidden
  ReportDamagedProfile();

  Settings settings = gds_.GetSettings();
  notifier_->SetEnabled(!settings.hideNotifications);
  guardPresenter_->ApplySettings(settings);
  if (settings.hideIfcfg) RunCommand(cmd::ViewInterfaceBar);
  if (settings.hideStatbar) {
    statusBar()->hide();
    statusBarVisible_ = false;
    commands_->SetChecked(cmd::ViewStatusBar, false);
  }
  RestoreLayout();
  // The makers fill in once the registries are read; the lists show them then.
  CVendorRegistry::Shared().StartLoading([self = QPointer<CMainFrame>(this)] {
    PostCall([self] {
      if (self) self->RefreshMakerColumns();
    });
  });
}

void CMainFrame::RefreshMakerColumns() {
  nodeList_->viewport()->update();
  OutputView()->NewNodeList()->viewport()->update();
}

QSize CMainFrame::MinimumSize() const {
  // Wide enough for the menu bar, the toolbar and the interface bar without cutting them.
  const int width = std::max({menuBar()->sizeHint().width(), toolbar_->sizeHint().width(),
                              interfaceBar_->minimumSizeHint().width(), 480});
  return {width, 360};
}

void CMainFrame::RestoreLayout() {
  const std::string& source = gds_.settingsSourcePath.empty() ? gds_.iniPath : gds_.settingsSourcePath;
  WindowLayout layout = ReadWindowLayout(QString::fromStdString(source));
  if (!layout.geometry.isEmpty()) restoreGeometry(layout.geometry);
  if (layout.columnShare) columns_->SetShare(*layout.columnShare);
  if (layout.rowShare) rightColumn_->SetShare(*layout.rowShare);
  auto widths = [](QTreeView* view, const QList<int>& list) {
    if (list.size() != view->header()->count()) return;  // another program version's columns
    for (int i = 0; i < list.size(); ++i) view->header()->resizeSection(i, list[i]);
  };
  widths(nodeList_, layout.nodeListWidths);
  widths(OutputView()->NewNodeList(), layout.newNodeListWidths);
  if (layout.toolbar && *layout.toolbar != toolbarVisible_) RunCommand(cmd::ViewToolbar);
  if (layout.output && *layout.output != outputVisible_) RunCommand(cmd::ViewOutput);
}

bool CMainFrame::SaveLayout() const {
  auto widths = [](QTreeView* view) {
    QList<int> list;
    for (int i = 0; i < view->header()->count(); ++i) list << view->header()->sectionSize(i);
    return list;
  };
  WindowLayout layout{saveGeometry(), columns_->Share(), rightColumn_->Share(), widths(nodeList_),
                      widths(OutputView()->NewNodeList()), toolbarVisible_, outputVisible_};
  return WriteWindowLayout(QString::fromStdString(gds_.iniPath), layout);
}

CMainFrame::~CMainFrame() {
  // A frame that goes without being closed still ends its watch, and records the end.
  if (watch_->On()) watch_->Stop();
  progress_.reset();
  SetOutputSink({});
  DropPostedCalls(this);  // a close still queued
  // The window is going: the box has no owner, and the log line had nowhere to go.
  if (SaveSettingsAndLayout()) return;
  if (endedBySignal_)
    std::fprintf(stderr, "hostwarden: %s\n%s\n",
                 Tr("MainFrame", "設定ファイルを保存できませんでした。").toStdString().c_str(),
                 ResultBoxText().c_str());
  else
    ShowSettingsNotSaved(nullptr);
}

bool CMainFrame::SaveSettingsAndLayout() const {
  const bool settingsSaved = gds_.SaveSettings() == rc::Ok;
  return SaveLayout() && settingsSaved;
}

void CMainFrame::BuildMenus() {
  for (const MenuSpec& entry : Menus()) {
    QMenu* menu = menuBar()->addMenu(Tr("MainFrame", entry.title));
    // Qt hides a separator that leads the visible items; the menus draw each one given.
    menu->setSeparatorsCollapsible(false);
    for (int id : entry.commands) {
      if (id == 0)
        menu->addSeparator();
      else
        menu->addAction(commands_->Action(id));
    }
  }
}

void CMainFrame::BuildToolbar() {
  toolbar_ = addToolBar("toolbar");
  toolbar_->setObjectName("toolbar");
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  for (int id : ToolbarCommands()) {
    if (id == 0)
      toolbar_->addSeparator();
    else
      toolbar_->addAction(commands_->Action(id));
  }
}

void CMainFrame::BuildStatusBar() {
  statusText_ = new QLabel(kReady, this);
  statusText_->setObjectName("statusText");
  statusText_->setTextFormat(Qt::PlainText);  // the engine's texts may name nodes
  statusBar()->setObjectName("statusBar");
  statusBar()->addWidget(statusText_, 1);
  nodeCounts_ = new QLabel(this);
  nodeCounts_->setObjectName("nodeCounts");
  statusBar()->addPermanentWidget(nodeCounts_);
}

void CMainFrame::UpdateNodeCounts() {
  nodeCounts_->setText(Tr("MainFrame", "表示 %1 / 全 %2 ノード")
                           .arg(nodeList_->ShownRowCount())
                           .arg(tree_.nodes.Count()));
}

void CMainFrame::BuildLayout() {
  auto* central = new QWidget(this);
  interfaceBar_ = new CInterfaceBar(gds_, central);
  columns_ = new CProportionalSplitter(Qt::Horizontal, kLeftShare, central);
  columns_->setObjectName("columns");

  leftColumn_ = new QWidget(columns_);
  leftColumn_->setObjectName("leftColumn");
  nodeTree_ = new CNodeTreeView(tree_, leftColumn_);
  strip_ = new CProgressStrip(leftColumn_);
  auto* left = new QVBoxLayout(leftColumn_);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(2);
  left->addWidget(nodeTree_, 1);
  left->addWidget(strip_);

  rightColumn_ = new CProportionalSplitter(Qt::Vertical, kListShare, columns_);
  rightColumn_->setObjectName("rightColumn");
  auto* listPane = new QWidget(rightColumn_);
  nodeFilter_ = new QLineEdit(listPane);
  nodeFilter_->setObjectName("nodeFilter");
  nodeFilter_->setClearButtonEnabled(true);
  nodeFilter_->setPlaceholderText(Tr("MainFrame", "絞り込み（IP、MAC、ベンダー、名前、ワークグループ、メモ）"));
  nodeList_ = new CNodeListView(tree_, listPane);
  nodeTree_->SetGroupSink([this](const NodeGroup& group) { nodeList_->ShowGroup(group); });
  auto* listLayout = new QVBoxLayout(listPane);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(2);
  listLayout->addWidget(nodeFilter_);
  listLayout->addWidget(nodeList_, 1);
  connect(nodeFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    nodeList_->SetFilterText(text);
    UpdateNodeCounts();
  });
  QAbstractItemModel* shown = nodeList_->model();
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(shown, signal, this, [this] { UpdateNodeCounts(); });
  connect(shown, &QAbstractItemModel::modelReset, this, [this] { UpdateNodeCounts(); });
  outputPane_ = new COutputPane(tree_, rightColumn_);
  outputPane_->SetCloseHandler([this] { RunCommand(cmd::ViewOutput); });
  // A deleted node may be the one the watch status rows refer to.
  nodeList_->SetBeforeDelete([this] { OutputView()->WatchStatusList()->clear(); });

  columns_->addWidget(leftColumn_);
  columns_->addWidget(rightColumn_);
  columns_->setStretchFactor(0, 1);
  columns_->setStretchFactor(1, 3);
  rightColumn_->addWidget(listPane);
  rightColumn_->addWidget(outputPane_);

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(interfaceBar_);
  layout->addWidget(columns_, 1);
  setCentralWidget(central);
}

void CMainFrame::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The strip takes what lies below the tree's first 260 pixels, and keeps it on resizing.
  int stripHeight = leftColumn_->height() - kTreeHeight - leftColumn_->layout()->spacing();
  strip_->setFixedHeight(stripHeight > 40 ? stripHeight : kFallbackStripHeight);
  columns_->ApplyShare();
  rightColumn_->ApplyShare();
  QTimer::singleShot(0, this, [this] { OnFirstIdle(); });
}

void CMainFrame::OnFirstIdle() {
  guardPresenter_->Restore();  // listening before the start-up scan sends
  Settings settings = gds_.GetSettings();
  if (settings.execScan) RunCommand(cmd::Scan);
  if (settings.execWatching) RunCommand(cmd::Watch);
}

COutputView* CMainFrame::OutputView() const { return outputPane_->View(); }

QString CMainFrame::StatusText() const { return statusText_->text(); }

QString CMainFrame::NodeCountsText() const { return nodeCounts_->text(); }

void CMainFrame::SetCommandEnabled(int command, bool enabled) { commands_->SetEnabled(command, enabled); }

void CMainFrame::SetStatusText(const std::string& utf8) { statusText_->setText(Qs(utf8)); }

void CMainFrame::ShowOutputTab(int tab) {
  if (!outputVisible_) {
    ToggleOutput();
    outputPane_->repaint();
  }
  if (OutputView()->currentIndex() != tab) OutputView()->setCurrentIndex(tab);
}

MessageAnswer CMainFrame::ShowMessage(const std::string& text, const std::string& caption,
                                      MessageIcon icon, MessageButtons buttons) {
  return ShowMessageBox({this, text, caption, icon, buttons});
}

int CMainFrame::OpenProgressWindow() {
  progress_.reset();
  progress_ = std::make_unique<CProgressWindow>(this);
  progress_->adjustSize();
  progress_->move(geometry().center() - progress_->rect().center());
  progress_->show();
  progressTicket_ = ++lastProgressTicket_;
  return progressTicket_;
}

CProgressWindow* CMainFrame::ProgressWindow(int ticket) const {
  return ticket != 0 && ticket == progressTicket_ ? progress_.get() : nullptr;
}

void CMainFrame::CloseProgressWindow(int ticket) {
  if (ticket == 0 || ticket != progressTicket_) return;
  progressTicket_ = 0;
  progress_.reset();
}

}  // namespace hw::ui
