#include "ui/watchtray.h"

#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <mutex>

#include "model/datatree.h"
#include "ui/historyview.h"

namespace hw::ui {
namespace {

QIcon StateIcon(const WatchCounts& counts) {
  Availability state = counts.down ? Availability::Down
                       : counts.serviceStopped ? Availability::ServiceStopped
                       : counts.up ? Availability::Up
                                   : Availability::NotWatched;
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(CAvailabilityBar::Color(state));
  painter.setPen(QPen(Qt::black, 2));
  painter.drawEllipse(QRectF(3, 3, 26, 26));
  return QIcon(pixmap);
}

}  // namespace

WatchCounts CountWatched(const CDataTree& tree) {
  WatchCounts counts;
  std::lock_guard lock(tree.Mutex());
  for (const CItemNode* node : tree.nodes.Snapshot()) {
    if (node->watchEnabled != 1) continue;
    switch (NodeWatchStatus(*node)) {
      case kStatusUp: ++counts.up; break;
      case kStatusDown: ++counts.down; break;
      case kStatusServiceStopped: ++counts.serviceStopped; break;
      default: ++counts.unknown; break;
    }
  }
  return counts;
}

QString TrayToolTip(const WatchCounts& c) {
  return QString("Hostwarden 監視中\n応答あり %1 / 応答なし %2 / サービス停止 %3 / 未確認 %4")
      .arg(c.up)
      .arg(c.down)
      .arg(c.serviceStopped)
      .arg(c.unknown);
}

CWatchTray::CWatchTray(const CDataTree& tree, QWidget& window) : tree_(tree), window_(window) {}

CWatchTray::~CWatchTray() = default;

void CWatchTray::Show() {
  if (icon_ || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  icon_ = std::make_unique<QSystemTrayIcon>();
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why != QSystemTrayIcon::Trigger && why != QSystemTrayIcon::DoubleClick) return;
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
  });
  shown_ = WatchCounts{-1};
  Refresh();
  icon_->show();
}

void CWatchTray::Hide() { icon_.reset(); }

void CWatchTray::Refresh() {
  if (!icon_) return;
  WatchCounts counts = CountWatched(tree_);
  if (counts == shown_) return;
  shown_ = counts;
  icon_->setIcon(StateIcon(counts));
  icon_->setToolTip(TrayToolTip(counts));
}

}  // namespace hw::ui
