#pragma once
// A private session bus (dbus-daemon --session) and a notification server registered on it
// that keeps what it is sent.
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <vector>

namespace hw::test {

class CNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Received {
    std::string app, summary, body;
    int urgency = -1;  // the "urgency" hint's byte; -1 without it
  };
  std::vector<Received> received;

 public slots:
  uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
              const QStringList&, const QVariantMap& hints, int) {
    const QVariant urgency = hints.value("urgency");
    received.push_back({app.toStdString(), summary.toStdString(), body.toStdString(),
                        urgency.typeId() == QMetaType::UChar ? urgency.value<uchar>() : -1});
    return static_cast<uint>(received.size());
  }
  QStringList GetCapabilities() { return {"body"}; }
};

// Starts the bus, names it in DBUS_SESSION_BUS_ADDRESS (for this process and its children)
// and registers the server on it.
class CTestSessionBus {
 public:
  bool Start() {
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!daemon_.waitForReadyRead(10000)) return false;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    QDBusConnection bus = QDBusConnection::connectToBus(address_, "hw-test-notification-server");
    return bus.isConnected() && bus.registerService("org.freedesktop.Notifications") &&
           bus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots);
  }
  ~CTestSessionBus() {
    QDBusConnection::disconnectFromBus("hw-test-notification-server");
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  CNotificationServer server;

 private:
  QProcess daemon_;
  QString address_;
};

}  // namespace hw::test
