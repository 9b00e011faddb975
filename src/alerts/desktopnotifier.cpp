#include "alerts/desktopnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <mutex>

#include "core/cp932.h"
#include "core/globaldata.h"
#include "core/translation.h"

namespace hw {
namespace {

constexpr int kExpireMs = 10000;

}  // namespace

bool SessionBusAnnounced() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

std::vector<DesktopNotice> NoticesOf(const std::vector<DesktopNotice>& changes) {
  if (changes.size() <= kBurst) return changes;
  std::string body;
  Urgency urgency = Urgency::Normal;
  for (const DesktopNotice& change : changes) {
    body += change.summary + ": " + change.body + "\n";
    urgency = std::max(urgency, change.urgency);
  }
  body.pop_back();
  return {{Tr("DesktopNotifier", "Hostwarden: %1 件の状態が変わりました").arg(changes.size()).toStdString(), body,
           urgency}};
}

CDesktopNotifier::CDesktopNotifier(NameOf nameOf, Answered answered)
    : send(SendToSessionBus), nameOf_(std::move(nameOf)), answered_(std::move(answered)) {}

CDesktopNotifier::CDesktopNotifier(const CDataTree& store)
    : CDesktopNotifier([&store](const std::string& address) { return NodeName(store, address); },
                       [&store](const std::string& address) { return AnsweredLastCycle(store, address); }) {}

void CDesktopNotifier::Observe(const WatchEvent& e) {
  using Kind = WatchEvent::Kind;
  switch (e.kind) {
    case Kind::Down: NodeDown(e.address); break;
    case Kind::Up:
      if (down_.erase(e.address)) Add(e.address, Tr("DesktopNotifier", "応答が戻りました").toStdString(), Urgency::Normal);
      break;
    case Kind::ServiceStopped: unconfirmed_[e.address].insert(e.port); break;
    case Kind::ServiceAnswering: ServiceBack(e.address, e.port); break;
    case Kind::New:
      Add(e.address, Tr("DesktopNotifier", "新しいノードが応答しました (%1)").arg(TrArg(e.mac)).toStdString(),
          Urgency::Normal);
      break;
    case Kind::CycleDone:
      ConfirmStops();
      Flush();
      break;
    case Kind::Stopped:
      Flush();  // what the unfinished cycle found is news all the same
      Forget();
      break;
    case Kind::Started:
      Forget();
      pending_.clear();
      break;
    case Kind::Moved:
    case Kind::Ipv6Found:
    case Kind::NodeChanged: break;
  }
}

void CDesktopNotifier::NodeDown(const std::string& address) {
  down_.insert(address);
  // Its stopped services are silent with it; those still stopped when it answers again are
  // announced then.
  for (auto it = announced_.lower_bound({address, 0}); it != announced_.end() && it->first == address;) {
    unconfirmed_[address].insert(it->second);
    it = announced_.erase(it);
  }
  Add(address, Tr("DesktopNotifier", "応答がなくなりました").toStdString(), Urgency::Critical);
}

void CDesktopNotifier::ServiceBack(const std::string& address, uint16_t port) {
  auto silent = unconfirmed_.find(address);
  if (silent != unconfirmed_.end() && silent->second.erase(port)) {
    if (silent->second.empty()) unconfirmed_.erase(silent);
    return;
  }
  if (announced_.erase({address, port}))
    Add(address, Tr("DesktopNotifier", "サービス (ポート %1) の応答が戻りました").arg(port).toStdString(),
        Urgency::Normal);
}

void CDesktopNotifier::ConfirmStops() {
  for (auto it = unconfirmed_.begin(); it != unconfirmed_.end();) {
    const std::string& address = it->first;
    if (down_.count(address) || (answered_ && !answered_(address))) {
      ++it;
      continue;
    }
    for (uint16_t port : it->second) {
      announced_.insert({address, port});
      Add(address, Tr("DesktopNotifier", "サービス (ポート %1) が停止しました").arg(port).toStdString(),
          Urgency::Critical);
    }
    it = unconfirmed_.erase(it);
  }
}

void CDesktopNotifier::Flush() {
  std::vector<DesktopNotice> changes;
  changes.swap(pending_);
  if (enabled_ && send)
    for (const DesktopNotice& notice : NoticesOf(changes)) send(notice);
}

void CDesktopNotifier::Observe(const GuardEvent& e) {
  if (e.kind != GuardEvent::Kind::Alarm || !enabled_ || !send) return;
  send({AlarmCaption(e.alarm.kind), AlarmText(e.alarm),
        e.alarm.urgent ? Urgency::Critical : Urgency::Normal});
}

void CDesktopNotifier::Forget() {
  down_.clear();
  unconfirmed_.clear();
  announced_.clear();
}

void CDesktopNotifier::Add(const std::string& address, std::string what, Urgency urgency) {
  std::string name = nameOf_ ? nameOf_(address) : std::string();
  pending_.push_back({name.empty() ? address : name + " (" + address + ")", std::move(what), urgency});
}

std::string NodeName(const CDataTree& store, const std::string& address) {
  const CItemNode* node = store.nodes.FindByKey(address.c_str());
  return node ? PrintableLine(node->computerName) : std::string();
}

bool AnsweredLastCycle(const CDataTree& store, const std::string& address) {
  const CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  const int32_t reload = gds ? gds->GetSettings().offlineCnt : Settings{}.offlineCnt;
  bool answered = false;
  store.ReadLocked([&] {
    const CItemNode* node = store.nodes.FindByKey(address);
    answered = node && node->watchState == NodeState::Up && node->missCountdown >= reload - 1;
  });
  return answered;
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
       << QStringList() << QVariantMap{{"urgency", QVariant::fromValue(static_cast<uchar>(notice.urgency))}}
       << kExpireMs;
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
  QObject::connect(&watch, &CWatchMode::Event, [&notifier](const WatchEvent& e) { notifier.Observe(e); });
}

void AttachNotifier(CDesktopNotifier& notifier, CArpGuard& guard) {
  QObject::connect(&guard, &CArpGuard::Event, [&notifier](const GuardEvent& e) { notifier.Observe(e); });
}

}  // namespace hw
