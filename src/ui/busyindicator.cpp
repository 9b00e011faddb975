#include "ui/busyindicator.h"

#include <QPainter>

namespace hw::ui {

namespace {
constexpr int kFrameMs = 40;
constexpr int kFramesPerSweep = 60;
constexpr int kHosts = 7;
}  // namespace

CBusyIndicator::CBusyIndicator(QWidget* parent) : QWidget(parent) {
  setObjectName("busyIndicator");
  setMinimumHeight(40);
  timer_.setInterval(kFrameMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % kFramesPerSweep;
    update();
  });
}

void CBusyIndicator::Start() { timer_.start(); }
void CBusyIndicator::Stop() { timer_.stop(); }

void CBusyIndicator::paintEvent(QPaintEvent*) {
  // A request travels along the wire; each host it has passed answers with a fading glow.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(10, 6, -10, -6);
  const qreal wireY = area.center().y() + 6;
  const qreal progress = qreal(frame_) / kFramesPerSweep;
  const QColor wire(0x8a, 0x96, 0xa3), host(0x2f, 0x6f, 0xd6), answer(0x2e, 0xa0, 0x43);
  p.setPen(QPen(wire, 1.5));
  p.drawLine(QPointF(area.left(), wireY), QPointF(area.right(), wireY));
  for (int i = 0; i < kHosts; ++i) {
    qreal x = area.left() + area.width() * (i + 0.5) / kHosts;
    qreal passed = progress - (i + 0.5) / kHosts;
    p.setPen(QPen(wire, 1));
    p.drawLine(QPointF(x, wireY), QPointF(x, wireY - 8));
    QColor fill = host;
    if (passed >= 0 && passed < 0.35) {
      qreal glow = 1.0 - passed / 0.35;
      fill = QColor::fromRgbF(host.redF() + (answer.redF() - host.redF()) * glow,
                              host.greenF() + (answer.greenF() - host.greenF()) * glow,
                              host.blueF() + (answer.blueF() - host.blueF()) * glow);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(answer.red(), answer.green(), answer.blue(), int(90 * glow)));
      p.drawEllipse(QPointF(x, wireY - 13), 9 * glow + 4, 9 * glow + 4);
    }
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(x - 6, wireY - 18, 12, 9), 2, 2);
  }
  qreal pulseX = area.left() + area.width() * progress;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf0, 0xa2, 0x1c));
  p.drawEllipse(QPointF(pulseX, wireY), 3.5, 3.5);
}

}  // namespace hw::ui
