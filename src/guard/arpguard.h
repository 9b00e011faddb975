#pragma once
// The ARP guard: while it runs, every ARP request and reply the capture hears keeps the
// inventory current (a known node's last-seen time, a DHCP node's move, a new node listed at
// once) and is judged by the guard's rules; alarms stay open on their node until the operator
// acknowledges them. Driven from the UI thread; it tells what happens by its signals only.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "discovery/networkscan.h"
#include "guard/guardrules.h"
#include "model/datatree.h"
#include "net/frames.h"
#include "net/threadmanager.h"

namespace hw {

// What a front end sees of the guard. Texts are UTF-8.
struct GuardEvent {
  enum class Kind {
    New,      // a pair not in the profile was heard and listed as a new node
    Moved,    // a DHCP node was heard at a new address (oldAddress -> address)
    Ipv6Found,  // an IPv6 address not known before was heard (ipv6; address may be empty)
    Alarm,    // see alarm
    Started,  // the guard runs and its capture is open
    Stopped,  // the guard ended (switched off, or its capture could not be opened)
  };
  Kind kind = Kind::New;
  std::string address;
  std::string mac;
  std::string oldAddress;
  std::string ipv6;
  GuardAlarm alarm;  // Alarm only
};

class CArpGuard : public QObject {
  Q_OBJECT

 public:
  CArpGuard(CDataTree& store, CThreadManager& threads, CNetworkScan& scan);
  // Stops and joins its listener before it forgets what the listener posted.
  ~CArpGuard() override;

  // Listens on the selected interface; 0, or the failure (nothing runs then). Started follows
  // once the capture is open; Stopped with Failure() set when it could not be opened.
  int32_t Start();
  void Stop();
  bool Running() const { return on_; }
  // Why the last run ended by itself (0: it did not).
  int32_t Failure() const { return failure_; }

  // The settings' expected MACs (one comma-separated text, in one form) and limit; they take
  // effect at once.
  void ApplySettings(const Settings& settings);
  // Tests give the machine's own address and MAC and the gateway; Start reads them from the
  // selected interface and the routing table otherwise.
  void SetSelf(GuardSelf self);

  // The open alarm of a node (the latest raised on it), or null.
  const GuardAlarm* OpenAlarm(RecordId node) const;
  // The nodes with an open alarm, in id order.
  std::vector<RecordId> AlarmedNodes() const;
  // The operator has seen the node's alarm: it closes.
  void Acknowledge(RecordId node);

  // ARP frames the listener has taken from the capture since the start (any thread).
  uint64_t FramesHeard() const { return framesHeard_.load(); }

  // Seams for tests: one heard sender or neighbour, as the listener posts it.
  void Hear(const ArpSender& sender);
  void HearNeighbour(const Ipv6Neighbour& neighbour);

 signals:
  void Event(const hw::GuardEvent& event);
  // A node's alarm opened, changed or closed.
  void AlarmChanged(hw::RecordId node);

 private:
  void OnHeard(const ArpSender& sender, int64_t nowMs);
  void OnCaptureOpened(uint64_t run, bool open);
  void RecordPair(const std::vector<CItemNode*>& withMac, const std::string& ip,
                  const std::string& mac);
  void OpenOn(RecordId node, const GuardAlarm& alarm);

  CDataTree& store_;
  CThreadManager& threads_;
  CNetworkScan& scan_;
  CGuardRules rules_;
  bool selfGiven_ = false;
  bool on_ = false;
  uint64_t run_ = 0;  // counts the starts, so what a former run posted is not taken
  int32_t failure_ = 0;
  std::map<RecordId, GuardAlarm> open_;
  std::atomic<uint64_t> framesHeard_{0};
};

}  // namespace hw
