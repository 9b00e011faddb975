#include "alerts/desktopnotifier.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "core/cp932.h"
#include "core/observerchain.h"

namespace hw {
namespace {

constexpr int kExpireMs = 10000;

// Where no session bus is announced, asking for one could start a bus daemon (autolaunch).
bool SessionBusAnnounced() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

}  // namespace

std::vector<DesktopNotice> NoticesOf(const std::vector<DesktopNotice>& changes) {
  if (changes.size() <= kBurst) return changes;
  std::string body;
  for (const DesktopNotice& change : changes) body += change.summary + ": " + change.body + "\n";
  body.pop_back();
  return {{"Hostwarden: " + std::to_string(changes.size()) + " 件の状態が変わりました", body}};
}

CDesktopNotifier::CDesktopNotifier(NameOf nameOf) : send(SendToSessionBus), nameOf_(std::move(nameOf)) {}

void CDesktopNotifier::Observe(const WatchEvent& e) {
  using Kind = WatchEvent::Kind;
  switch (e.kind) {
    case Kind::Down:
      down_.insert(e.address);
      Add(e.address, "応答がなくなりました");
      break;
    case Kind::Up:
      if (down_.erase(e.address)) Add(e.address, "応答が戻りました");
      break;
    case Kind::ServiceStopped: Add(e.address, "サービス (ポート " + std::to_string(e.port) + ") が停止しました"); break;
    case Kind::New: Add(e.address, "新しいノードが応答しました (" + e.mac + ")"); break;
    case Kind::CycleDone: Flush(); break;
    case Kind::Stopped:
      Flush();  // what the unfinished cycle found is news all the same
      down_.clear();
      break;
    case Kind::Started:
      down_.clear();
      pending_.clear();
      break;
    case Kind::ServiceAnswering:
    case Kind::Moved:
    case Kind::NodeChanged: break;
  }
}

void CDesktopNotifier::Flush() {
  std::vector<DesktopNotice> changes;
  changes.swap(pending_);
  if (enabled_ && send)
    for (const DesktopNotice& notice : NoticesOf(changes)) send(notice);
}

void CDesktopNotifier::Add(const std::string& address, std::string what) {
  std::string name = nameOf_ ? nameOf_(address) : std::string();
  pending_.push_back({name.empty() ? address : name + " (" + address + ")", std::move(what)});
}

std::string NodeName(const CDataTree& store, const std::string& address) {
  const CItemNode* node = store.nodes.FindByKey(address.c_str());
  return node ? Cp932ToUtf8(FieldText(node->computerName)) : std::string();
}

std::string NotificationBody(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

void SendToSessionBus(const DesktopNotice& notice) {
  if (!SessionBusAnnounced()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                     "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
  call << QString("Hostwarden") << 0u << QString("network-workgroup")
       << QString::fromStdString(notice.summary) << QString::fromStdString(NotificationBody(notice.body))
       << QStringList() << QVariantMap() << kExpireMs;
  // No reply is awaited: a missing service answers with an error nobody needs.
  call.setAutoStartService(false);
  bus.send(call);
}

void FlushSessionBus() {
  if (!SessionBusAnnounced() || !QDBusConnection::sessionBus().isConnected()) return;
  // The bus answers in order, so its reply comes after everything sent before.
  QDBusMessage ping = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus", "GetId");
  QDBusConnection::sessionBus().call(ping, QDBus::Block, 2000);
}

void AttachNotifier(CDesktopNotifier& notifier, CWatchMode& watch) {
  ChainObserver<WatchEvent>(watch.observer, [&notifier](const WatchEvent& e) { notifier.Observe(e); });
}

}  // namespace hw
