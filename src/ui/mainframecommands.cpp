// The main frame's commands: view toggles, watch mode, dialogs and the exit flow.
#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <cstdio>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <mutex>

#include "alerts/desktopnotifier.h"
#include "core/globaldata.h"
#include "history/historywriter.h"
#include "core/result.h"
#include "core/uiqueue.h"
#include "discovery/networkscan.h"
#include "guard/arpguard.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "ui/aboutdialog.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/guardalarmbox.h"
#include "ui/guardpresenter.h"
#include "ui/interfacebar.h"
#include "ui/mainframe.h"
#include "ui/historyview.h"
#include "ui/messagebox.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodeexport.h"
#include "ui/nodelistview.h"
#include "ui/nodeoperations.h"
#include "ui/nodetreeview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/progressstrip.h"
#include "ui/progresswindow.h"
#include "ui/proportionalsplitter.h"
#include "ui/servicelistdialog.h"
#include "ui/settingssheet.h"
#include "ui/uitext.h"
#include "ui/watchtray.h"
#include "watch/watchmode.h"

namespace hw::ui {

namespace {
const char kCaption[] = "Hostwarden";
const char kReady[] = "Ready";
constexpr int kHistoryRows = 1000;  // the history tab lists the newest rows only
}  // namespace

void CMainFrame::ConnectCommands() {
  for (int id : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FileSaveAs})
    commands_->SetHandler(id, [this] { ShowUnderDevelopment(); });
  commands_->SetHandler(cmd::AppExit, [this] {
    if (!ConfirmExit()) return;
    closeApproved_ = true;
    PostCall([this] { close(); }, this);
  });
  commands_->SetHandler(cmd::ViewToolbar, [this] { ToggleToolbar(); });
  commands_->SetHandler(cmd::ViewStatusBar, [this] { ToggleStatusBar(); });
  commands_->SetHandler(cmd::ViewInterfaceBar, [this] { ToggleInterfaceBar(); });
  commands_->SetHandler(cmd::ViewOutput, [this] { ToggleOutput(); });
  for (int id : cmd::kNodeCommands) {
    commands_->SetHandler(id, [this, id] { nodeList_->RunCommand(id); });
    // Operations not yet built into this program say so instead of doing nothing.
    if (id != cmd::DeleteNode) nodeList_->SetCommandHandler(id, [this](const CItemNode&) { ShowUnderDevelopment(); });
  }
  operations_->Connect(*nodeList_);
  nodeList_->SetCommandHandler(cmd::NodeDetail, [this](const CItemNode& node) {
    const RecordId id = node.recordId;  // the dialog runs the event loop; keep only the id
    const std::string mac(node.macAddress);
    auto availability = [this, mac](QWidget* parent) {
      auto* view = new CAvailabilityView(parent);
      const int64_t now = NowMs();
      HistoryQuery query{.mac = mac, .withWatchRows = true, .sinceMs = now - 31 * CAvailabilityView::kDayMs};
      history_->Read(query, [view = QPointer<CAvailabilityView>(view), now](const std::vector<HistoryEvent>& events) {
        if (view) view->SetEvents(events, now);
      });
      return view;
    };
    auto alarm = [this, id](QWidget* parent) { return new CGuardAlarmBox(*guard_, id, parent); };
    if (!OpenNodeDetail(tree_, id, this, {alarm, availability})) return;
    RefreshEditedNode(id, *nodeList_, *nodeTree_);
    RefreshWatchStatus();  // its rows stood for the replaced watch items
  });
  commands_->SetHandler(cmd::Scan, [this] { scan_->StartScanCommand(); });
  commands_->SetHandler(cmd::Export, [this] {
    RunNodeExport(this, tree_, nodeList_->ShownNodeIds(), QString::fromStdString(gds_.iniPath));
  });
  commands_->SetHandler(cmd::Watch, [this] { ToggleWatch(); });
  commands_->SetHandler(cmd::ArpGuard, [this] { guardPresenter_->Toggle(); });
  commands_->SetHandler(cmd::ServiceList, [this] { OpenServiceList(tree_, this); });
  commands_->SetHandler(cmd::Settings, [this] { OpenSettings(); });
  commands_->SetHandler(cmd::About, [this] { OpenAbout(); });
}

void CMainFrame::RunCommand(int id) { commands_->Run(id); }

void CMainFrame::ShowUnderDevelopment() {
  ShowMessage(Tr("MainFrame", "現在開発中の機能です...").toStdString(), kCaption, MessageIcon::Warning,
              MessageButtons::Ok);
}

void CMainFrame::ToggleToolbar() {
  toolbarVisible_ = !toolbarVisible_;
  toolbar_->setVisible(toolbarVisible_);
  commands_->SetChecked(cmd::ViewToolbar, toolbarVisible_);
}

void CMainFrame::ToggleStatusBar() {
  statusBarVisible_ = !statusBarVisible_;
  statusBar()->setVisible(statusBarVisible_);
  commands_->SetChecked(cmd::ViewStatusBar, statusBarVisible_);
}

void CMainFrame::ToggleInterfaceBar() {
  interfaceBarVisible_ = !interfaceBarVisible_;
  interfaceBar_->setVisible(interfaceBarVisible_);
  commands_->SetChecked(cmd::ViewInterfaceBar, interfaceBarVisible_);
}

void CMainFrame::ToggleOutput() {
  outputVisible_ = !outputVisible_;
  outputPane_->setVisible(outputVisible_);
  commands_->SetChecked(cmd::ViewOutput, outputVisible_);
  if (outputVisible_) rightColumn_->ApplyShare();
}

bool CMainFrame::WatchMode() const { return watch_->On(); }

void CMainFrame::RefreshWatchStatus() { OutputView()->RefreshWatchStatus(nodeList_->CurrentNode()); }

void CMainFrame::FollowWatchedNode(const std::string& address) {
  const CItemNode* node = tree_.nodes.FindByKey(address.c_str());
  if (!node) return;
  WatchStatus status;
  tree_.ReadNode(node->recordId, [&status](const CItemNode& n) { status = NodeWatchStatus(n); });
  // A watch state group takes the row in or drops it as its state changes.
  nodeList_->SetRowState(node->recordId, status);
  if (OutputView()->WatchTitleNode() == address) RefreshWatchStatus();
}

void CMainFrame::RefreshHistory() {
  if (OutputView()->currentIndex() != kTabHistory) return;
  HistoryQuery query{.newestFirst = true, .limit = kHistoryRows};
  if (const CItemNode* node = nodeList_->CurrentNode()) query.mac = std::string(node->macAddress);
  const uint64_t request = ++historyRequest_;
  history_->Read(query, [frame = QPointer<CMainFrame>(this), request](const std::vector<HistoryEvent>& events) {
    if (frame && request == frame->historyRequest_) FillHistoryList(frame->OutputView()->HistoryList(), events);
  });
}

void CMainFrame::ToggleWatch() {
  if (!watch_->On()) {
    nodeTree_->SelectWatchedNodes();
    commands_->SetChecked(cmd::Watch, true);
    strip_->show();
    ShowOutputTab(kTabWatchStatus);
    RefreshWatchStatus();
    SetStatusText(Tr("MainFrame", "監視モード実行中...").toStdString());
    watch_->Start();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SetStatusText(Tr("MainFrame", "監視モードを終了しています...").toStdString());
  // Joins both watch threads (a stop ends their waits at once) and resets every node; its
  // Stopped event backs the window off.
  watch_->Stop();
  QApplication::restoreOverrideCursor();
}

void CMainFrame::OnWatchStopped() {
  tray_->Hide();
  nodeList_->ResetRowStates();
  RefreshWatchStatus();
  SetStatusText(kReady);
  strip_->hide();
  commands_->SetChecked(cmd::Watch, false);
  if (watch_->Failure() == 0) return;
  // The open failure itself is in the log already.
  OutputView()->AppendLog(
      Tr("MainFrame", "監視モードを終了しました: インターフェイスを開けませんでした。").toStdString() + "\n");
  ShowOutputTab(kTabOutput);
}

void CMainFrame::ReportDamagedProfile() {
  damagedProfile_ = DamagedProfileFiles(files_);
  if (damagedProfile_.empty()) return;
  OutputView()->AppendLog(DamageLogText(damagedProfile_));
  ShowOutputTab(kTabOutput);
}

void CMainFrame::OpenSettings() {
  CSettingsSheet sheet(gds_.GetSettings(), this, {LanguageSettingsPath(gds_), gds_.iniPath});
  if (sheet.exec() != QDialog::Accepted) return;
  Settings settings = sheet.Result();
  // The guard's switch may have turned off by itself while the sheet was open.
  settings.arpGuard = gds_.GetSettings().arpGuard;
  gds_.SetSettings(settings);
  notifier_->SetEnabled(!settings.hideNotifications);
  guardPresenter_->ApplySettings(settings);
  if (gds_.SaveSettings() == rc::Ok) return;
  ShowOutputTab(kTabOutput);  // where the failure's log line is
  ShowSettingsNotSaved(this);
}

void CMainFrame::StoreSettings(const Settings& settings) {
  gds_.SetSettings(settings);
  if (gds_.SaveSettings() == rc::Ok) return;
  ShowOutputTab(kTabOutput);
  ShowMessageBoxLater(this, SettingsNotSavedBox(this));
}

MessageRequest CMainFrame::SettingsNotSavedBox(QWidget* owner) {
  return {owner,
          Tr("MainFrame",
             "設定ファイルを保存できませんでした。次回の起動時には前回保存した設定が使われます。"
             "\r\n\r\n%1")
              .arg(Qs(ResultBoxText()))
              .toStdString(),
          kCaption, MessageIcon::Warning, MessageButtons::Ok};
}

void CMainFrame::ShowSettingsNotSaved(QWidget* owner) { ShowMessageBox(SettingsNotSavedBox(owner)); }

void CMainFrame::OpenAbout() {
  CAboutDialog about(QApplication::activeWindow() ? QApplication::activeWindow() : this);
  about.exec();
}

bool CMainFrame::SaveProfile() {
  if (files_.SaveAll() == rc::Ok) return true;
  // Each failed file was recorded; the last one tells what could not be written.
  ShowMessage(Tr("MainFrame", "ネットワークプロファイルを保存できませんでした。終了を取りやめます。\r\n\r\n%1")
                  .arg(Qs(ResultBoxText()))
                  .toStdString(),
              kCaption, MessageIcon::Warning, MessageButtons::Ok);
  return false;
}

bool CMainFrame::ConfirmExit() {
  std::string question = Tr("MainFrame", "データを保存して終了しますか？").toStdString();
  if (!damagedProfile_.empty()) question += "\r\n\r\n" + DamageSaveWarning(damagedProfile_);
  switch (ShowMessage(question, kCaption, MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return SaveProfile();
    case MessageAnswer::No: return true;
    default: return false;
  }
}

void CMainFrame::EndOnSignal() {
  endedBySignal_ = true;
  closeApproved_ = true;
  // Writing over a profile that was damaged when read would drop what could not be read.
  if (!damagedProfile_.empty()) {
    std::fprintf(stderr, "hostwarden: %s\n",
                 Tr("MainFrame", "次のファイルは壊れていたため、プロファイルを保存せずに終了します。")
                     .toStdString()
                     .c_str());
    for (const DamagedFile& f : damagedProfile_) std::fprintf(stderr, "  %s\n", f.path.c_str());
  } else if (files_.SaveAll() != rc::Ok)
    std::fprintf(stderr, "hostwarden: %s\n%s\n",
                 Tr("MainFrame", "ネットワークプロファイルを保存できませんでした。").toStdString().c_str(),
                 ResultBoxText().c_str());
  close();  // ends the boxes and dialogs still open with the program
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  // The close that the exit command posts has been answered already.
  if (closeApproved_ || ConfirmExit()) {
    closeApproved_ = true;
    e->accept();
    if (watch_->On()) watch_->Stop();  // closing ends the watch, and records its end
    // A running operation's progress window must not keep the loop alive; the operation
    // still refers to it, so it is only hidden here and goes with the frame.
    if (progress_) progress_->hide();
    QCoreApplication::quit();
  } else {
    e->ignore();
  }
}

}  // namespace hw::ui
