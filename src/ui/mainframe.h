#pragma once
// The main window: menus, toolbar and status bar over the interface bar, the node tree with
// the progress strip, the node list and the output pane. It dispatches the commands, keeps the
// command states, runs the start-up actions and the exit flow.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "ui/messagebox.h"
#include "ui/profiledamage.h"

class QLabel;
class QLineEdit;
class QToolBar;

namespace hw {
class CGlobalDataStorage;
class CDataTree;
class CProfileFiles;
class CThreadManager;
class CNetworkScan;
class CWatchMode;
class CMetricsEndpoint;
class CArpGuard;
class CHistoryWriter;
class CDesktopNotifier;
struct Settings;
}  // namespace hw

namespace hw::ui {

class CCommandTable;
class CInterfaceBar;
class CNodeTreeView;
class CNodeListView;
class COutputPane;
class COutputView;
class CProgressStrip;
class CProgressWindow;
class CProportionalSplitter;
class CNodeOperations;
class CScanPresenter;
class CGuardPresenter;
class CWatchTray;

class CMainFrame : public QMainWindow {
 public:
  // The frame loads the profile through files when it opens and saves it there when it closes.
  CMainFrame(CGlobalDataStorage& gds, CDataTree& tree, CProfileFiles& files, CThreadManager& threads);
  ~CMainFrame() override;

  void SetCommandEnabled(int command, bool enabled);
  void SetStatusText(const std::string& utf8);
  void ShowOutputTab(int tab);
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons);

  // The one progress window belongs to the operation that opened it last. An operation
  // keeps the ticket, never the window: once a newer operation's window has replaced its
  // own, its steps and its close leave the newer window alone.
  int OpenProgressWindow();
  // The window while it still belongs to the ticket; null once replaced or closed.
  CProgressWindow* ProgressWindow(int ticket) const;
  void CloseProgressWindow(int ticket);

  // Runs a command as if chosen from the menu.
  void RunCommand(int id);
  // Ends the program for a termination signal (logout, shutdown, kill): nobody is there to
  // answer, so nothing asks; the profile is saved as the answer "Yes" would save it.
  void EndOnSignal();
  CCommandTable& Commands() const { return *commands_; }
  bool WatchMode() const;
  // Lists the watch status of the node list's current node on the watch-status tab.
  void RefreshWatchStatus();
  // Lists the history of the node list's current node (all nodes without one) on the
  // history tab, newest first, once the writer's thread has read it.
  void RefreshHistory();
  CHistoryWriter& History() const { return *history_; }
  bool OutputVisible() const { return outputVisible_; }
  QLineEdit* NodeFilter() const { return nodeFilter_; }
  QString NodeCountsText() const;
  // Writes the window's layout to the settings file; false when it could not be written.
  bool SaveLayout() const;
  // Takes the settings and writes them to the settings file; a failed write shows the output
  // tab and, once the event being handled is done, a box.
  void StoreSettings(const Settings& settings);
  QString StatusText() const;

  CNodeTreeView* NodeTree() const { return nodeTree_; }
  CNodeListView* NodeList() const { return nodeList_; }
  COutputPane* OutputPane() const { return outputPane_; }
  COutputView* OutputView() const;
  CProgressStrip* Strip() const { return strip_; }
  CProgressWindow* ProgressWindow() const { return progress_.get(); }
  CNetworkScan& Scan() const { return *scan_; }
  CWatchMode& Watch() const { return *watch_; }
  CArpGuard& Guard() const { return *guard_; }
  CDesktopNotifier& Notifier() const { return *notifier_; }
  CNodeOperations& Operations() const { return *operations_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusBar();
  void BuildLayout();
  void ConnectCommands();
  void OnFirstIdle();
  QSize MinimumSize() const;
  void RestoreLayout();
  void UpdateNodeCounts();
  // Repaints the maker columns once the registries are read.
  void RefreshMakerColumns();

  void ToggleToolbar();
  void ToggleStatusBar();
  void ToggleInterfaceBar();
  void ToggleOutput();
  void ToggleWatch();
  // Backs the window off once watch mode ended, switched off or by itself.
  void OnWatchStopped();
  // Brings the node's row, the selected watch group and the watch-status tab to the node's
  // display state the moment the watch tells of a change.
  void FollowWatchedNode(const std::string& address);
  // Names each profile file the load could not take whole in the output log, once.
  void ReportDamagedProfile();
  void OpenSettings();
  void OpenAbout();
  void ShowUnderDevelopment();

  // The exit question (warning of damaged profile files a save writes over); true when the
  // window may close (after saving on Yes).
  bool ConfirmExit();
  // Saves the profile; on a failure tells what failed and returns false.
  bool SaveProfile();
  // Writes the settings and the layout to the settings file; false when either failed.
  bool SaveSettingsAndLayout() const;
  // The box that tells of a failed settings write, owned by owner (none when the window goes).
  static MessageRequest SettingsNotSavedBox(QWidget* owner);
  static void ShowSettingsNotSaved(QWidget* owner);

  CGlobalDataStorage& gds_;
  CDataTree& tree_;
  CProfileFiles& files_;
  CCommandTable* commands_;
  std::unique_ptr<CHistoryWriter> history_;  // outlives the scan, the watch and the guard that feed it
  std::unique_ptr<CDesktopNotifier> notifier_;  // outlives the watch and the guard that feed it
  std::unique_ptr<CNetworkScan> scan_;
  std::unique_ptr<CWatchMode> watch_;
  std::unique_ptr<CArpGuard> guard_;
  std::unique_ptr<CMetricsEndpoint> metrics_;  // after the watch, scan and guard it counts
  std::unique_ptr<CScanPresenter> scanPresenter_;
  std::unique_ptr<CGuardPresenter> guardPresenter_;
  std::unique_ptr<CNodeOperations> operations_;
  QToolBar* toolbar_ = nullptr;
  QLabel* statusText_ = nullptr;
  QLabel* nodeCounts_ = nullptr;
  QLineEdit* nodeFilter_ = nullptr;
  CInterfaceBar* interfaceBar_ = nullptr;
  CProportionalSplitter* columns_ = nullptr;
  QWidget* leftColumn_ = nullptr;
  CNodeTreeView* nodeTree_ = nullptr;
  CProgressStrip* strip_ = nullptr;
  CProportionalSplitter* rightColumn_ = nullptr;
  CNodeListView* nodeList_ = nullptr;
  COutputPane* outputPane_ = nullptr;
  std::unique_ptr<CProgressWindow> progress_;
  int progressTicket_ = 0;
  int lastProgressTicket_ = 0;
  std::unique_ptr<CWatchTray> tray_;
  std::vector<DamagedFile> damagedProfile_;  // what the load could not take whole

  bool toolbarVisible_ = true;
  bool statusBarVisible_ = true;
  bool interfaceBarVisible_ = true;
  bool outputVisible_ = true;
  bool closeApproved_ = false;
  bool endedBySignal_ = false;  // failures go to stderr then, as no box can be answered
  bool shownOnce_ = false;
  uint64_t historyRequest_ = 0;  // only the latest request's rows are shown
};

}  // namespace hw::ui
