#pragma once
// A private session bus and a notification server registered on it that keeps what it is sent.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <vector>

#include "support/sessionbus.h"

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

// Starts the bus and registers the server on it.
class CTestSessionBus {
 public:
  bool Start() {
    const QString address = daemon_.Start();
    if (address.isEmpty()) return false;
    QDBusConnection bus = QDBusConnection::connectToBus(address, "hw-test-notification-server");
    return bus.isConnected() && bus.registerService("org.freedesktop.Notifications") &&
           bus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots);
  }
  ~CTestSessionBus() { QDBusConnection::disconnectFromBus("hw-test-notification-server"); }
  CNotificationServer server;

 private:
  CPrivateSessionBus daemon_;
};

}  // namespace hw::test
