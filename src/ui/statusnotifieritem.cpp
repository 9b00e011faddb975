#include "ui/statusnotifieritem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QtEndian>

namespace hw::ui {
namespace {

constexpr char kItemPath[] = "/StatusNotifierItem";

void RegisterTypes() {
  static const bool once = [] {
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
    return true;
  }();
  (void)once;
}

}  // namespace

SniPixmap ToSniPixmap(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  SniPixmap pixmap{argb.width(), argb.height(), {}};
  pixmap.argb.resize(qsizetype(argb.width()) * argb.height() * 4);
  uchar* out = reinterpret_cast<uchar*>(pixmap.argb.data());
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x, out += 4) qToBigEndian<quint32>(line[x], out);
  }
  return pixmap;
}

CStatusNotifierItem::CStatusNotifierItem(std::function<void()> activated) : activated_(std::move(activated)) {
  RegisterTypes();
}

CStatusNotifierItem::~CStatusNotifierItem() {
  if (service_.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(kItemPath);
  bus.unregisterService(service_);  // the watcher drops the item when its name goes
}

bool CStatusNotifierItem::Register() {
  static int count = 0;
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString name =
      QString("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
  if (!bus.registerObject(kItemPath, this,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                              QDBusConnection::ExportAllProperties))
    return false;
  if (!bus.registerService(name)) {
    bus.unregisterObject(kItemPath);
    return false;
  }
  service_ = name;
  QDBusMessage call = QDBusMessage::createMethodCall(kSniWatcherService, "/StatusNotifierWatcher",
                                                     kSniWatcherService, "RegisterStatusNotifierItem");
  call << service_;
  call.setAutoStartService(false);
  bus.send(call);  // the panel may take its time; nothing waits for it
  return true;
}

void CStatusNotifierItem::SetIcon(const QImage& image) {
  icon_ = ToSniPixmap(image);
  toolTip_.pixmaps = {icon_};
  emit NewIcon();
}

void CStatusNotifierItem::SetToolTip(const QString& title, const QString& text) {
  toolTip_.title = title;
  toolTip_.text = text;
  emit NewToolTip();
}

void CStatusNotifierItem::Activate(int, int) {
  if (activated_) activated_();
}

void CStatusNotifierItem::SecondaryActivate(int x, int y) { Activate(x, y); }
void CStatusNotifierItem::ContextMenu(int, int) {}
void CStatusNotifierItem::Scroll(int, const QString&) {}

}  // namespace hw::ui

QDBusArgument& operator<<(QDBusArgument& out, const hw::ui::SniPixmap& pixmap) {
  out.beginStructure();
  out << pixmap.width << pixmap.height << pixmap.argb;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, hw::ui::SniPixmap& pixmap) {
  in.beginStructure();
  in >> pixmap.width >> pixmap.height >> pixmap.argb;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const hw::ui::SniToolTip& tip) {
  out.beginStructure();
  out << tip.iconName << tip.pixmaps << tip.title << tip.text;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, hw::ui::SniToolTip& tip) {
  in.beginStructure();
  in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
  in.endStructure();
  return in;
}
