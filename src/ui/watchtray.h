#pragma once
// The tray icon while watch mode is on: the overall state as its colour (all up, some down, a
// service stopped), the counts as its tooltip; a click raises the window. Where the desktop
// offers a StatusNotifierItem watcher on the session bus the icon is an item registered there;
// otherwise it is an old-style (XEmbed) tray icon. Where the desktop has neither there is no
// icon and nothing else changes.
#include <QObject>
#include <QString>
#include <memory>

class QDBusServiceWatcher;
class QSystemTrayIcon;
class QWidget;

namespace hw {
class CDataTree;
}

namespace hw::ui {

class CStatusNotifierItem;

struct WatchCounts {
  int up = 0, down = 0, serviceStopped = 0, unknown = 0;
  bool operator==(const WatchCounts&) const = default;
};

// The watched nodes' states as the store holds them now.
WatchCounts CountWatched(const CDataTree& tree);
QString TrayToolTip(const WatchCounts& counts);

class CWatchTray : public QObject {
 public:
  CWatchTray(const CDataTree& tree, QWidget& window);
  ~CWatchTray() override;
  void Show();
  void Hide();
  // Takes the counts in again; cheap enough for every node the watch finishes.
  void Refresh();
  // At most one of the two is there: none without a tray or while hidden.
  QSystemTrayIcon* Icon() const { return icon_.get(); }
  CStatusNotifierItem* Item() const { return item_.get(); }

 private:
  // Puts the icon where the desktop shows it now: the watcher's item, else the XEmbed tray.
  void Place();
  void RaiseWindow();

  const CDataTree& tree_;
  QWidget& window_;
  bool shown_ = false;
  std::unique_ptr<QDBusServiceWatcher> watcher_;  // follows the panel coming and going
  std::unique_ptr<CStatusNotifierItem> item_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  WatchCounts drawn_{-1};
};

}  // namespace hw::ui
