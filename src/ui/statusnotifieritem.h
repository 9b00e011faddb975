#pragma once
// A tray icon through the freedesktop StatusNotifierItem interface: the item lives on the
// session bus and registers with org.kde.StatusNotifierWatcher, whose host (the panel) shows
// it. Its icon and tooltip are set from outside; an activation (a click) calls back.
#include <QByteArray>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace hw::ui {

// One icon size as the interface carries it: ARGB32 pixels in network byte order.
struct SniPixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
  QString iconName;
  SniPixmaps pixmaps;
  QString title;
  QString text;
};

SniPixmap ToSniPixmap(const QImage& image);

inline constexpr char kSniWatcherService[] = "org.kde.StatusNotifierWatcher";

class CStatusNotifierItem : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ Category)
  Q_PROPERTY(QString Id READ Id)
  Q_PROPERTY(QString Title READ Title)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(int WindowId READ WindowId)
  Q_PROPERTY(QString IconName READ IconName)
  Q_PROPERTY(hw::ui::SniPixmaps IconPixmap READ IconPixmap)
  Q_PROPERTY(hw::ui::SniToolTip ToolTip READ ToolTip)
  Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
  Q_PROPERTY(QDBusObjectPath Menu READ Menu)

 public:
  explicit CStatusNotifierItem(std::function<void()> activated);
  ~CStatusNotifierItem() override;

  // Puts the item on the session bus and asks the watcher to show it; false when the bus
  // refused the item's name or object.
  bool Register();
  const QString& ServiceName() const { return service_; }
  void SetIcon(const QImage& image);
  void SetToolTip(const QString& title, const QString& text);

  QString Category() const { return "ApplicationStatus"; }
  QString Id() const { return "hostwarden"; }
  QString Title() const { return "Hostwarden"; }
  QString Status() const { return "Active"; }
  int WindowId() const { return 0; }
  QString IconName() const { return {}; }
  SniPixmaps IconPixmap() const { return {icon_}; }
  SniToolTip ToolTip() const { return toolTip_; }
  bool ItemIsMenu() const { return false; }
  QDBusObjectPath Menu() const { return QDBusObjectPath("/NO_DBUSMENU"); }

 public slots:
  void Activate(int x, int y);
  void SecondaryActivate(int x, int y);
  void ContextMenu(int x, int y);
  void Scroll(int delta, const QString& orientation);

 signals:
  void NewTitle();
  void NewIcon();
  void NewToolTip();
  void NewStatus(const QString& status);

 private:
  std::function<void()> activated_;
  QString service_;
  SniPixmap icon_;
  SniToolTip toolTip_;
};

}  // namespace hw::ui

Q_DECLARE_METATYPE(hw::ui::SniPixmap)
Q_DECLARE_METATYPE(hw::ui::SniToolTip)

QDBusArgument& operator<<(QDBusArgument& out, const hw::ui::SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& in, hw::ui::SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& out, const hw::ui::SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& in, hw::ui::SniToolTip& tip);
