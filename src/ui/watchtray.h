#pragma once
// The tray icon while watch mode is on: the overall state as its colour (all up, some down, a
// service stopped), the counts as its tooltip; a click raises the window. Where the desktop
// has no tray there is no icon and nothing else changes.
#include <QObject>
#include <QString>
#include <memory>

class QSystemTrayIcon;
class QWidget;

namespace hw {
class CDataTree;
}

namespace hw::ui {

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
  QSystemTrayIcon* Icon() const { return icon_.get(); }  // null without a tray or while hidden

 private:
  const CDataTree& tree_;
  QWidget& window_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  WatchCounts shown_{-1};
};

}  // namespace hw::ui
