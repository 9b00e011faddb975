#pragma once
// A private session bus: a dbus-daemon of the test's own, named in DBUS_SESSION_BUS_ADDRESS
// (for this process and its children) and killed with the object.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace hw::test {

class CPrivateSessionBus {
 public:
  // The bus's address, or an empty text when the daemon did not start.
  QString Start() {
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!daemon_.waitForReadyRead(10000)) return {};
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (!address.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    return address;
  }
  ~CPrivateSessionBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }

 private:
  QProcess daemon_;
};

}  // namespace hw::test
