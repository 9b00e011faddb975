#pragma once
// Desktop notifications of the watch's changes through the freedesktop notification service on
// the session bus. Changes are gathered over a watch cycle and sent at its end (or when the
// watch stops): one notification each, or one summary for a burst. A node going down is one
// change: its services, down with it, are not announced as well. Without a session bus or a
// notification service nothing is shown and nothing else changes; sending never waits for an
// answer.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "guard/arpguard.h"
#include "watch/watchmode.h"

namespace hw {

// The freedesktop urgency levels, as the "urgency" hint's byte.
enum class Urgency : uint8_t { Normal = 1, Critical = 2 };

struct DesktopNotice {
  std::string summary;
  std::string body;
  Urgency urgency = Urgency::Normal;
};

// The notices for the changes of one cycle: one each, or one summary when there are more than
// kBurst of them (critical when any of them is).
inline constexpr size_t kBurst = 3;
std::vector<DesktopNotice> NoticesOf(const std::vector<DesktopNotice>& changes);

class CDesktopNotifier {
 public:
  // nameOf gives a node's name for its address, or an empty text.
  using NameOf = std::function<std::string(const std::string& address)>;
  // answered tells whether the node answered ARP in the cycle that just ended; without it
  // every node counts as answering.
  using Answered = std::function<bool(const std::string& address)>;
  explicit CDesktopNotifier(NameOf nameOf = {}, Answered answered = {});
  // Names and answers taken from the store's nodes.
  explicit CDesktopNotifier(const CDataTree& store);

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  void Observe(const WatchEvent& e);
  // A guard's alarm is news at once: one notice, critical when the alarm is urgent.
  void Observe(const GuardEvent& e);

  // The seam for tests and for the tray: where notices go; the session bus by default.
  std::function<void(const DesktopNotice&)> send;

 private:
  void Add(const std::string& address, std::string what, Urgency urgency);
  // Announces the stopped services of the nodes that answered; a silent node's services
  // failed with it.
  void ConfirmStops();
  void NodeDown(const std::string& address);
  void ServiceBack(const std::string& address, uint16_t port);
  void Flush();
  void Forget();

  NameOf nameOf_;
  Answered answered_;
  bool enabled_ = true;
  std::set<std::string> down_;  // a node's return is news only after it went down
  // Services found stopped on a node not known to answer: announced once it answers.
  std::map<std::string, std::set<uint16_t>> unconfirmed_;
  std::set<std::pair<std::string, uint16_t>> announced_;  // a service's return is news after its stop
  std::vector<DesktopNotice> pending_;
};

// A node's computer name by its address in the store, for CDesktopNotifier's nameOf.
std::string NodeName(const CDataTree& store, const std::string& address);

// Whether the node answered ARP in the cycle whose countdown just ran, for CDesktopNotifier's
// answered: an answer reloads the countdown, the cycle's end takes one off.
bool AnsweredLastCycle(const CDataTree& store, const std::string& address);

// A notice's body as the notification service reads it: servers take a small markup subset in
// bodies, so &, < and > are escaped and a node's name shows as the characters it is.
std::string NotificationBody(std::string_view text);

// Whether a session bus is announced: where none is, asking for one could start a bus daemon
// (autolaunch).
bool SessionBusAnnounced();

// Sends one notice to org.freedesktop.Notifications on the session bus, without waiting. The
// summary is plain text by the protocol; the body goes through NotificationBody; the urgency
// goes as the "urgency" hint.
void SendToSessionBus(const DesktopNotice& notice);

// Waits (up to two seconds) until what was sent has reached the bus, for a program about to end.
void FlushSessionBus();

// Sends the notices of the watch's changes, before the listeners connected later hear of
// them. The notifier must outlive the watch.
void AttachNotifier(CDesktopNotifier& notifier, CWatchMode& watch);
void AttachNotifier(CDesktopNotifier& notifier, CArpGuard& guard);

}  // namespace hw
