#include "ui/watchtray.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <mutex>

#include "alerts/desktopnotifier.h"
#include "core/translation.h"
#include "model/datatree.h"
#include "ui/historyview.h"
#include "ui/statusnotifieritem.h"

namespace hw::ui {
namespace {

QImage StateImage(const WatchCounts& counts) {
  Availability state = counts.down ? Availability::Down
                       : counts.serviceStopped ? Availability::ServiceStopped
                       : counts.up ? Availability::Up
                                   : Availability::NotWatched;
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(CAvailabilityBar::Color(state));
  painter.setPen(QPen(Qt::black, 2));
  painter.drawEllipse(QRectF(3, 3, 26, 26));
  return image;
}

bool WatcherOnBus() {
  if (!SessionBusAnnounced()) return false;
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  return bus && bus->isServiceRegistered(kSniWatcherService);
}

}  // namespace

WatchCounts CountWatched(const CDataTree& tree) {
  WatchCounts counts;
  tree.ReadLocked([&counts, &nodes = tree.nodes] {
    for (int32_t i = 0; i < nodes.Count(); ++i) {
      const CItemNode& node = *nodes.At(i);
      if (node.watchEnabled != 1) continue;
      switch (NodeWatchStatus(node)) {
        case WatchStatus::Up: ++counts.up; break;
        case WatchStatus::Down: ++counts.down; break;
        case WatchStatus::ServiceStopped: ++counts.serviceStopped; break;
        default: ++counts.unknown; break;
      }
    }
  });
  return counts;
}

QString TrayToolTip(const WatchCounts& c) {
  return Tr("WatchTray", "Hostwarden 監視中\n応答あり %1 / 応答なし %2 / サービス停止 %3 / 未確認 %4")
      .arg(c.up)
      .arg(c.down)
      .arg(c.serviceStopped)
      .arg(c.unknown);
}

CWatchTray::CWatchTray(const CDataTree& tree, QWidget& window) : tree_(tree), window_(window) {}

CWatchTray::~CWatchTray() = default;

void CWatchTray::Show() {
  if (shown_) return;
  shown_ = true;
  if (SessionBusAnnounced() && !watcher_) {
    watcher_ = std::make_unique<QDBusServiceWatcher>(kSniWatcherService, QDBusConnection::sessionBus());
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
      if (shown_) Place();
    });
  }
  Place();
}

void CWatchTray::Hide() {
  shown_ = false;
  item_.reset();
  icon_.reset();
}

void CWatchTray::Place() {
  item_.reset();
  icon_.reset();
  drawn_ = WatchCounts{-1};
  if (WatcherOnBus()) {
    item_ = std::make_unique<CStatusNotifierItem>([this] { RaiseWindow(); });
    // A new watcher (the panel restarted) learns of the item by its registration again.
    if (!item_->Register()) item_.reset();
  }
  if (!item_ && QSystemTrayIcon::isSystemTrayAvailable()) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
      if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) RaiseWindow();
    });
  }
  Refresh();
  if (icon_) icon_->show();
}

void CWatchTray::RaiseWindow() {
  window_.showNormal();
  window_.raise();
  window_.activateWindow();
}

void CWatchTray::Refresh() {
  if (!icon_ && !item_) return;
  WatchCounts counts = CountWatched(tree_);
  if (counts == drawn_) return;
  drawn_ = counts;
  const QImage image = StateImage(counts);
  const QString tip = TrayToolTip(counts);
  if (item_) {
    item_->SetIcon(image);
    item_->SetToolTip("Hostwarden", tip);
  } else {
    icon_->setIcon(QIcon(QPixmap::fromImage(image)));
    icon_->setToolTip(tip);
  }
}

}  // namespace hw::ui
