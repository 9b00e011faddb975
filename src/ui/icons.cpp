#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace hw::ui {
namespace {

// Every icon is drawn in a 16 x 16 coordinate space and rendered at each size it is asked for.
using Draw = std::function<void(QPainter&)>;

const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kBlue(0x2f, 0x6f, 0xd6);
const QColor kLightBlue(0xcf, 0xe3, 0xff);
const QColor kGreen(0x2e, 0xa0, 0x43);
const QColor kRed(0xd9, 0x3a, 0x32);
const QColor kAmber(0xf0, 0xa2, 0x1c);
const QColor kGrey(0x9a, 0xa3, 0xad);
const QColor kPaper(0xfb, 0xfb, 0xf8);
const QColor kFolder(0xf2, 0xc1, 0x4e);

QPen Pen(const QColor& c, qreal w = 1.0) {
  QPen p(c, w);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

void Box(QPainter& p, QRectF r, const QColor& fill, const QColor& line = kInk, qreal radius = 1.5) {
  p.setPen(Pen(line));
  p.setBrush(fill);
  p.drawRoundedRect(r, radius, radius);
}

void Disc(QPainter& p, QPointF c, qreal r, const QColor& fill, const QColor& line) {
  p.setPen(Pen(line));
  p.setBrush(fill);
  p.drawEllipse(c, r, r);
}

void Glyph(QPainter& p, QRectF r, const QString& text, const QColor& c, qreal px, bool bold = true) {
  QFont f = p.font();
  f.setPixelSize(int(px));
  f.setBold(bold);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, text);
}

void Monitor(QPainter& p, QRectF screen, const QColor& glass = kLightBlue) {
  Box(p, screen, glass, kInk, 1);
  p.setPen(Pen(kInk, 1.2));
  qreal cx = screen.center().x();
  p.drawLine(QPointF(cx, screen.bottom()), QPointF(cx, screen.bottom() + 1.8));
  p.drawLine(QPointF(cx - 2.5, screen.bottom() + 2), QPointF(cx + 2.5, screen.bottom() + 2));
}

void Check(QPainter& p, const QColor& c, qreal w = 1.8) {
  p.setPen(Pen(c, w));
  p.drawPolyline(QPolygonF({{4.5, 8.3}, {7, 10.8}, {11.5, 5.5}}));
}

void Cross(QPainter& p, const QColor& c, qreal w = 1.8, qreal a = 5, qreal b = 11) {
  p.setPen(Pen(c, w));
  p.drawLine(QPointF(a, a), QPointF(b, b));
  p.drawLine(QPointF(b, a), QPointF(a, b));
}

void Magnifier(QPainter& p, QPointF c, qreal r) {
  Disc(p, c, r, QColor(255, 255, 255, 170), kInk);
  p.setPen(Pen(kInk, 2));
  p.drawLine(c + QPointF(r * 0.72, r * 0.72), c + QPointF(r * 0.72 + 3.5, r * 0.72 + 3.5));
}

void Network(QPainter& p, const QColor& node) {
  p.setPen(Pen(kInk));
  p.drawLine(QPointF(8, 4), QPointF(8, 8));
  p.drawLine(QPointF(3, 8), QPointF(13, 8));
  p.drawLine(QPointF(3, 8), QPointF(3, 11));
  p.drawLine(QPointF(13, 8), QPointF(13, 11));
  p.drawLine(QPointF(8, 8), QPointF(8, 11));
  Box(p, QRectF(5.5, 1, 5, 3.5), node, kInk, 0.8);
  for (qreal x : {1.0, 6.0, 11.0}) Box(p, QRectF(x, 11, 4, 3.5), node, kInk, 0.8);
}

void Gear(QPainter& p) {
  p.save();
  p.translate(8, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(kGrey.darker(130));
  for (int i = 0; i < 8; ++i) {
    p.drawRoundedRect(QRectF(-1.4, -7.2, 2.8, 3.5), 0.6, 0.6);
    p.rotate(45);
  }
  Disc(p, {0, 0}, 4.6, kGrey, kGrey.darker(150));
  Disc(p, {0, 0}, 1.8, kPaper, kGrey.darker(150));
  p.restore();
}

void Eye(QPainter& p, QRectF r, const QColor& iris) {
  QPainterPath lid;
  lid.moveTo(r.left(), r.center().y());
  lid.quadTo(r.center().x(), r.top() - r.height() * 0.35, r.right(), r.center().y());
  lid.quadTo(r.center().x(), r.bottom() + r.height() * 0.35, r.left(), r.center().y());
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  p.drawPath(lid);
  Disc(p, r.center(), r.height() * 0.42, iris, iris.darker(140));
  Disc(p, r.center(), r.height() * 0.17, kInk, kInk);
}

void WarningSign(QPainter& p, const QColor& fill, const QColor& mark) {
  QPainterPath t;
  t.moveTo(8, 1.5);
  t.lineTo(14.8, 14);
  t.lineTo(1.2, 14);
  t.closeSubpath();
  p.setPen(Pen(fill.darker(150)));
  p.setBrush(fill);
  p.drawPath(t);
  Glyph(p, QRectF(0, 3.5, 16, 11), "!", mark, 9.5);
}

void Shield(QPainter& p, const QColor& fill) {
  QPainterPath shield;
  shield.moveTo(8, 0.7);
  shield.lineTo(14.5, 3);
  shield.cubicTo(14.5, 9.5, 11.5, 13.2, 8, 15.3);
  shield.cubicTo(4.5, 13.2, 1.5, 9.5, 1.5, 3);
  shield.closeSubpath();
  p.setPen(Pen(fill.darker(150)));
  p.setBrush(fill);
  p.drawPath(shield);
}

void StateBadge(QPainter& p, int state) {
  switch (state) {
    case 0:
      Disc(p, {8, 8}, 6.3, QColor(0xe4, 0xe7, 0xeb), kGrey.darker(130));
      Glyph(p, QRectF(0, 0, 16, 16.5), "?", kGrey.darker(170), 10);
      break;
    case 1:
      Disc(p, {8, 8}, 6.3, kGreen, kGreen.darker(140));
      Check(p, Qt::white);
      break;
    case 2:
      Disc(p, {8, 8}, 6.3, kRed, kRed.darker(140));
      Cross(p, Qt::white, 1.8, 5.3, 10.7);
      break;
    default: WarningSign(p, kAmber, kInk);
  }
}

void DrawNodeType(QPainter& p, int type) {
  switch (type) {
    case 1:  // desktop PC: monitor and tower
      Monitor(p, QRectF(1, 2.5, 10, 7.5));
      Box(p, QRectF(11.5, 4, 3.8, 10.5), kGrey, kInk, 0.8);
      p.setPen(Pen(kGreen, 1.2));
      p.drawPoint(QPointF(13.4, 6));
      break;
    case 2: {  // notebook
      Box(p, QRectF(2.5, 3, 11, 7.5), kLightBlue, kInk, 1);
      QPainterPath base;
      base.moveTo(2.5, 10.5);
      base.lineTo(13.5, 10.5);
      base.lineTo(15.5, 13.5);
      base.lineTo(0.5, 13.5);
      base.closeSubpath();
      p.setPen(Pen(kInk));
      p.setBrush(kGrey);
      p.drawPath(base);
      break;
    }
    case 3:  // server: rack units
      for (int i = 0; i < 3; ++i) {
        Box(p, QRectF(2.5, 1.5 + i * 4.5, 11, 4), kGrey.lighter(115), kInk, 0.8);
        p.setPen(Pen(i == 1 ? kAmber : kGreen, 1.3));
        p.drawPoint(QPointF(11.3, 3.5 + i * 4.5));
        p.setPen(Pen(kInk, 0.8));
        p.drawLine(QPointF(4.3, 3.5 + i * 4.5), QPointF(8.5, 3.5 + i * 4.5));
      }
      break;
    case 4:  // printer
    case 5:  // multifunction: a printer with a scanner lid
      Box(p, QRectF(4, 1.5, 8, 5), kPaper, kInk, 0.5);
      Box(p, QRectF(1, 5.5, 14, 6.5), kGrey.lighter(110), kInk, 1.5);
      Box(p, QRectF(4, 10, 8, 5), kPaper, kInk, 0.5);
      p.setPen(Pen(kInk, 0.7));
      p.drawLine(QPointF(5.5, 12), QPointF(10.5, 12));
      if (type == 5) Box(p, QRectF(0.5, 3.5, 15, 2.5), kBlue, kInk, 0.8);
      p.setPen(Pen(kGreen, 1.3));
      p.drawPoint(QPointF(13, 7.8));
      break;
    case 6:  // router: box with antennas
      p.setPen(Pen(kInk, 1.2));
      p.drawLine(QPointF(4, 9), QPointF(2.5, 2));
      p.drawLine(QPointF(12, 9), QPointF(13.5, 2));
      Box(p, QRectF(1, 8.5, 14, 5.5), kBlue, kInk, 1.5);
      p.setPen(Pen(kGreen.lighter(150), 1.4));
      for (qreal x : {4.0, 6.5, 9.0}) p.drawPoint(QPointF(x, 11.3));
      break;
    case 7:  // intelligent switch: flat box with ports
      Box(p, QRectF(0.5, 5, 15, 6.5), kLightBlue, kInk, 1.2);
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 5; ++i) {
        p.setBrush(kInk);
        p.drawRect(QRectF(2 + i * 2.6, 8, 1.8, 2));
        p.setBrush(i % 2 ? kAmber : kGreen);
        p.drawRect(QRectF(2 + i * 2.6, 6.3, 1.8, 0.9));
      }
      break;
    case 8:  // web camera
      Disc(p, {8, 6.5}, 5.3, kPaper, kInk);
      Disc(p, {8, 6.5}, 2.8, kInk, kInk);
      Disc(p, {8.8, 5.7}, 0.8, kLightBlue, kLightBlue);
      p.setPen(Pen(kInk, 1.2));
      p.drawLine(QPointF(8, 11.8), QPointF(8, 13.5));
      p.drawLine(QPointF(4.5, 14.5), QPointF(11.5, 14.5));
      break;
    default:  // unknown
      Box(p, QRectF(2.5, 1.5, 11, 13), QColor(0xe4, 0xe7, 0xeb), kGrey.darker(140), 2);
      Glyph(p, QRectF(0, 0.5, 16, 15), "?", kGrey.darker(170), 11);
  }
}

const std::map<IconId, Draw>& Drawings() {
  static const std::map<IconId, Draw> drawings = {
      {IconId::App,
       [](QPainter& p) {
         Shield(p, kBlue);
         p.setPen(Pen(Qt::white, 1));
         p.drawLine(QPointF(8, 4.5), QPointF(5, 9));
         p.drawLine(QPointF(8, 4.5), QPointF(11, 9));
         p.drawLine(QPointF(5, 9), QPointF(11, 9));
         for (QPointF c : {QPointF(8, 4.5), QPointF(5, 9), QPointF(11, 9)}) Disc(p, c, 1.6, Qt::white, Qt::white);
       }},
      {IconId::OutputWindow,
       [](QPainter& p) {
         Box(p, QRectF(1, 2, 14, 12), kPaper, kInk, 1.5);
         p.fillRect(QRectF(1.5, 2.5, 13, 2.5), kBlue);
         p.setPen(Pen(kGrey.darker(120)));
         for (qreal y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(3.5, y), QPointF(y > 10 ? 9 : 12.5, y));
       }},
      {IconId::InterfaceBar,
       [](QPainter& p) {
         Box(p, QRectF(0.5, 3, 15, 8), kGreen.darker(110), kInk, 1);
         Box(p, QRectF(3, 5, 4, 4), kInk, kInk, 0.5);
         p.setPen(Qt::NoPen);
         p.setBrush(kFolder);
         for (int i = 0; i < 6; ++i) p.drawRect(QRectF(2 + i * 2, 11.5, 1.2, 2.5));
         Box(p, QRectF(9, 5, 5, 3), kGrey.lighter(120), kInk, 0.5);
       }},
      {IconId::NodeDetail,
       [](QPainter& p) {
         Box(p, QRectF(2, 1, 10, 13.5), kPaper, kInk, 1);
         p.setPen(Pen(kGrey.darker(120)));
         for (qreal y : {4.0, 6.5, 9.0}) p.drawLine(QPointF(4, y), QPointF(10, y));
         Magnifier(p, QPointF(10, 10), 3);
       }},
      {IconId::Ping,
       [](QPainter& p) {
         Disc(p, {3, 8}, 2, kBlue, kBlue.darker(140));
         p.setBrush(Qt::NoBrush);
         for (int i = 0; i < 3; ++i) {
           p.setPen(Pen(kBlue.lighter(100 + i * 25), 1.4));
           qreal r = 4 + i * 3;
           p.drawArc(QRectF(3 - r, 8 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
         }
       }},
      {IconId::PortScan,
       [](QPainter& p) {
         Box(p, QRectF(0.5, 1.5, 11, 9), kLightBlue, kInk, 1);
         p.setPen(Qt::NoPen);
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 3; ++c) {
             p.setBrush(r == 0 && c == 1 ? kGreen : kInk);
             p.drawRect(QRectF(2 + c * 3.2, 3.3 + r * 3.5, 2.2, 2.2));
           }
         Magnifier(p, QPointF(10.5, 10.5), 3);
       }},
      {IconId::Remote,
       [](QPainter& p) {
         Monitor(p, QRectF(3, 2, 12, 9));
         p.setPen(Pen(kGreen, 1.8));
         p.drawLine(QPointF(1, 13), QPointF(8, 6.5));
         p.drawPolyline(QPolygonF({{4.5, 6.3}, {8.2, 6.3}, {8.2, 10}}));
       }},
      {IconId::WakeOnLan,
       [](QPainter& p) {
         p.setPen(Pen(kGreen, 2));
         p.setBrush(Qt::NoBrush);
         p.drawArc(QRectF(2.5, 2.8, 11, 11), 120 * 16, 300 * 16);
         p.drawLine(QPointF(8, 1.3), QPointF(8, 7.5));
       }},
      {IconId::SharedFolder,
       [](QPainter& p) {
         Box(p, QRectF(1, 2.5, 6, 3), kFolder.darker(110), kFolder.darker(150), 1);
         Box(p, QRectF(1, 4, 14, 8.5), kFolder, kFolder.darker(150), 1);
         p.setPen(Pen(kInk, 1.2));
         p.drawLine(QPointF(8, 12.5), QPointF(8, 15));
         p.drawLine(QPointF(3, 15), QPointF(13, 15));
       }},
      {IconId::Delete, [](QPainter& p) { Cross(p, kRed, 2.6, 3.5, 12.5); }},
      {IconId::Scan,
       [](QPainter& p) {
         Network(p, kLightBlue);
         Magnifier(p, QPointF(6.5, 6.5), 3.8);
       }},
      {IconId::Watch, [](QPainter& p) { Eye(p, QRectF(0.8, 4.5, 14.4, 7), kBlue); }},
      {IconId::Guard,
       [](QPainter& p) {
         Shield(p, kGreen);
         Check(p, Qt::white, 1.6);
       }},
      {IconId::ServiceList,
       [](QPainter& p) {
         Box(p, QRectF(1, 1, 14, 14), kPaper, kInk, 1);
         for (int i = 0; i < 4; ++i) {
           qreal y = 4 + i * 2.8;
           p.setPen(Pen(i == 2 ? kGrey : kGreen, 1.6));
           p.drawPoint(QPointF(4, y));
           p.setPen(Pen(kInk, 0.9));
           p.drawLine(QPointF(6, y), QPointF(12.5, y));
         }
       }},
      {IconId::Settings, [](QPainter& p) { Gear(p); }},
      {IconId::About,
       [](QPainter& p) {
         Disc(p, {8, 8}, 6.8, kBlue, kBlue.darker(140));
         Glyph(p, QRectF(0, 0.5, 16, 16), "i", Qt::white, 11);
       }},
      {IconId::Exit,
       [](QPainter& p) {
         Box(p, QRectF(1.5, 1.5, 8, 13), QColor(0xb8, 0x86, 0x4b), kInk, 0.5);
         p.setPen(Pen(kRed, 1.8));
         p.drawLine(QPointF(7, 8), QPointF(14.5, 8));
         p.drawPolyline(QPolygonF({{12, 5.5}, {14.5, 8}, {12, 10.5}}));
       }},
      {IconId::Toolbar,
       [](QPainter& p) {
         Box(p, QRectF(1, 2, 14, 12), kPaper, kInk, 1);
         p.fillRect(QRectF(1.5, 2.5, 13, 3.5), kLightBlue);
         p.setPen(Pen(kBlue, 1.4));
         for (qreal x : {3.5, 6.5, 9.5}) p.drawPoint(QPointF(x, 4.3));
       }},
      {IconId::StatusBar,
       [](QPainter& p) {
         Box(p, QRectF(1, 2, 14, 12), kPaper, kInk, 1);
         p.fillRect(QRectF(1.5, 10.5, 13, 3), kLightBlue);
         p.setPen(Pen(kBlue, 0.9));
         p.drawLine(QPointF(3, 12), QPointF(8, 12));
       }},
      {IconId::AllNodes,
       [](QPainter& p) {
         Monitor(p, QRectF(5.5, 0.8, 9.5, 6.5), kLightBlue.darker(108));
         Monitor(p, QRectF(1, 6, 9.5, 6.5));
       }},
      {IconId::Segments, [](QPainter& p) { Network(p, kLightBlue); }},
      {IconId::Workgroups,
       [](QPainter& p) {
         Disc(p, {8, 8}, 6.8, kLightBlue, kBlue.darker(120));
         p.setPen(Pen(kBlue.darker(120), 0.8));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(4.8, 1.2, 6.4, 13.6));
         p.drawLine(QPointF(1.2, 8), QPointF(14.8, 8));
         p.drawLine(QPointF(2.3, 4.5), QPointF(13.7, 4.5));
         p.drawLine(QPointF(2.3, 11.5), QPointF(13.7, 11.5));
       }},
      {IconId::Workgroup,
       [](QPainter& p) {
         Disc(p, {5, 5}, 2.5, kFolder, kInk);
         Disc(p, {11, 5}, 2.5, kGreen.lighter(140), kInk);
         p.setPen(Pen(kInk));
         p.setBrush(kFolder);
         p.drawChord(QRectF(0.8, 8.5, 8.4, 9), 0, 180 * 16);
         p.setBrush(kGreen.lighter(140));
         p.drawChord(QRectF(6.8, 8.5, 8.4, 9), 0, 180 * 16);
       }},
      {IconId::Segment,
       [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.drawLine(QPointF(1, 8), QPointF(15, 8));
         for (qreal x : {3.5, 8.0, 12.5}) {
           p.drawLine(QPointF(x, 8), QPointF(x, x == 8.0 ? 4 : 12));
           Disc(p, QPointF(x, x == 8.0 ? 3 : 13), 2, kGreen.lighter(130), kInk);
         }
       }},
      {IconId::Watched,
       [](QPainter& p) {
         Eye(p, QRectF(0.8, 1.5, 14.4, 7), kGreen);
         Box(p, QRectF(2, 10, 12, 5), kLightBlue, kInk, 1);
         p.setPen(Pen(kRed, 1));
         p.drawPolyline(QPolygonF({{3, 12.5}, {6, 12.5}, {7.5, 10.8}, {9, 14}, {10.5, 12.5}, {13, 12.5}}));
       }},
      {IconId::StateUnknown, [](QPainter& p) { StateBadge(p, 0); }},
      {IconId::StateUp, [](QPainter& p) { StateBadge(p, 1); }},
      {IconId::StateDown, [](QPainter& p) { StateBadge(p, 2); }},
      {IconId::StateServiceStopped, [](QPainter& p) { StateBadge(p, 3); }},
      {IconId::GuardAlarm, [](QPainter& p) { WarningSign(p, kRed, Qt::white); }},
      {IconId::ServiceTimeout,
       [](QPainter& p) {
         Disc(p, {8, 8}, 6.3, kAmber, kAmber.darker(150));
         p.setPen(Pen(kInk, 1.4));
         p.drawPolyline(QPolygonF({{8, 4}, {8, 8}, {11, 9.5}}));
       }},
      {IconId::ServiceRefused,
       [](QPainter& p) {
         Disc(p, {8, 8}, 6.3, kRed, kRed.darker(140));
         p.fillRect(QRectF(3.8, 6.9, 8.4, 2.2), Qt::white);
       }},
      {IconId::ReceivedData,
       [](QPainter& p) {
         Disc(p, {8, 8}, 6, kBlue, kBlue.darker(140));
         Glyph(p, QRectF(0, 0.5, 16, 15), "i", Qt::white, 10);
       }},
      {IconId::OutputLog,
       [](QPainter& p) {
         Box(p, QRectF(1, 2, 14, 12), kInk, kInk, 1.5);
         p.setPen(Pen(kGreen.lighter(160), 1.3));
         p.drawPolyline(QPolygonF({{3.5, 5.5}, {6, 8}, {3.5, 10.5}}));
         p.drawLine(QPointF(7.5, 10.8), QPointF(11.5, 10.8));
       }},
      {IconId::PortScanResult,
       [](QPainter& p) {
         Disc(p, {8, 8}, 6.8, QColor(0x1d, 0x3b, 0x2a), kInk);
         p.setPen(Pen(kGreen.lighter(150), 0.7));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(8, 8), 4, 4);
         p.setPen(Pen(kGreen.lighter(170), 1.3));
         p.drawLine(QPointF(8, 8), QPointF(12.5, 3.8));
         Disc(p, {5, 10.5}, 1, kAmber, kAmber);
       }},
      {IconId::NetworkCard,
       [](QPainter& p) {
         Box(p, QRectF(1, 3, 14, 7.5), kGreen.darker(110), kInk, 1);
         Box(p, QRectF(10, 4.5, 4, 4.5), kGrey.lighter(125), kInk, 0.4);
         Box(p, QRectF(3, 5, 4.5, 3.5), kInk, kInk, 0.5);
         p.setPen(Qt::NoPen);
         p.setBrush(kFolder);
         for (int i = 0; i < 5; ++i) p.drawRect(QRectF(2.5 + i * 2, 11, 1.2, 2.5));
       }},
  };
  return drawings;
}

QIcon Render(const Draw& draw) {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

QIcon Icon(IconId id) {
  static std::map<IconId, QIcon> cache;
  auto it = cache.find(id);
  if (it == cache.end()) it = cache.emplace(id, Render(Drawings().at(id))).first;
  return it->second;
}

QIcon NodeTypeIcon(NodeType type) {
  static std::map<int, QIcon> cache;
  const int nodeType = IsKnownNodeType(type) ? static_cast<int>(type) : 0;
  auto it = cache.find(nodeType);
  if (it == cache.end())
    it = cache.emplace(nodeType, Render([nodeType](QPainter& p) { DrawNodeType(p, nodeType); })).first;
  return it->second;
}

QIcon StateIcon(WatchStatus state) {
  switch (state) {
    case WatchStatus::Unknown: return Icon(IconId::StateUnknown);
    case WatchStatus::Up: return Icon(IconId::StateUp);
    case WatchStatus::Down: return Icon(IconId::StateDown);
    case WatchStatus::ServiceStopped: return Icon(IconId::StateServiceStopped);
    default: return {};
  }
}

}  // namespace hw::ui
