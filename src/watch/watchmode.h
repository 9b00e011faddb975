#pragma once
// Watch mode on the UI thread: switching it on and off, and applying what the watch loop and
// its reply processor report to the live records, each found again by its key.
#include <cstdint>
#include <functional>
#include <string>

#include "core/clock.h"
#include "discovery/networkscan.h"
#include "model/datatree.h"
#include "net/notify.h"
#include "net/threadmanager.h"
#include "watch/watchloop.h"

namespace hw {

// A change of state the operator (or a script) wants to hear of. Texts are UTF-8.
struct WatchEvent {
  enum class Kind {
    Up,                // a node answered after being unknown or down
    Down,              // a node stopped answering
    ServiceStopped,    // a watched service timed out or refused
    ServiceAnswering,  // a stopped service answered again
    Moved,             // a DHCP node answered from a new address (oldAddress -> address)
    New,               // a node never seen answered
    NodeChanged,       // a node's checks of this cycle are done
    CycleDone,         // a pass over the watched nodes ended
    Started,           // watch mode was switched on and its threads run
    Stopped,           // watch mode was switched off
  };
  Kind kind = Kind::Up;
  std::string address;
  std::string mac;
  std::string oldAddress;
  uint16_t port = 0;
};

class CWatchMode {
 public:
  // check runs each TCP check; the live one by default.
  CWatchMode(CDataTree& store, CThreadManager& threads, CNetworkScan& scan,
             WatchCheck check = RunTcpCheck);
  ~CWatchMode();
  CWatchMode(const CWatchMode&) = delete;
  CWatchMode& operator=(const CWatchMode&) = delete;

  // Sets this object's handlers for UM_WATCH_ARP_REPLY, UM_WATCH_TCP_RESULT, UM_NODE_OFFLINE,
  // UM_WATCH_NODE_CHANGED and UM_WATCH_CYCLE_DONE.
  void InstallHandlers(CNotifyReceiver& receiver);

  // Sets the watch-mode flag, then starts the reply processor and the watch loop on the
  // selected interface; the flag stays set when they could not start.
  int32_t Start();
  // Clears the flag, stops and joins both threads, and resets every node's watch data.
  int32_t Stop();
  bool On() const { return on_; }

  // Seams for tests; the live clock by default.
  void SetClock(IClock& clock) { clock_ = &clock; }

  std::function<void(const WatchEvent&)> observer;

 private:
  void OnArpReply(const ArpReply& reply);
  void OnTcpResult(const TcpCheckResult& result);
  void OnNodeOffline(const std::string& ip);
  void OnNodeChanged(const std::string& ip);
  void Notify(WatchEvent event) const;

  CDataTree& store_;
  CThreadManager& threads_;
  CNetworkScan& scan_;
  WatchCheck check_;
  IClock* clock_;
  CNotifyReceiver* receiver_ = nullptr;
  bool on_ = false;
};

}  // namespace hw
