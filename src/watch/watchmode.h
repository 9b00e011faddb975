#pragma once
// Watch mode on the UI thread: switching it on and off, and applying what the watch loop and
// its reply processor report to the live records, each found again by its key.
#include <cstdint>
#include <functional>
#include <memory>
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
    Stopped,           // watch mode ended (switched off, or by itself) and its threads ended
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
  // selected interface; the flag stays set when they could not start. A loop that cannot
  // open the interface ends watch mode by itself, as Stop does, once the UI thread runs again.
  int32_t Start();
  // Stops and joins both threads, resets every node's watch data, tells the observer Stopped
  // when watch mode was on, and clears the flag.
  int32_t Stop();
  bool On() const { return on_; }
  // The code of the failure that ended the latest watch by itself; 0 when it did not.
  int32_t Failure() const { return failure_; }

  // Seams for tests; the live clock and the live TCP check by default, taken at each start.
  void SetClock(IClock& clock) { clock_ = &clock; }
  void SetCheck(WatchCheck check) { check_ = std::move(check); }

  std::function<void(const WatchEvent&)> observer;

 private:
  void OnArpReply(const ArpReply& reply);
  void OnTcpResult(const TcpCheckResult& result);
  void OnNodeOffline(const std::string& ip);
  void OnNodeChanged(const std::string& ip);
  void Notify(WatchEvent event) const;
  // On the UI thread, after the loop of run could not open its interface.
  void EndAfterFailure(uint64_t run, int32_t failure);

  CDataTree& store_;
  CThreadManager& threads_;
  CNetworkScan& scan_;
  WatchCheck check_;
  IClock* clock_;
  CNotifyReceiver* receiver_ = nullptr;
  bool on_ = false;
  uint64_t run_ = 0;  // counts the starts, so an end posted by a former run is not taken
  int32_t failure_ = 0;
  // The loop's posted end finds this object through it only while it lives.
  std::shared_ptr<CWatchMode*> self_ = std::make_shared<CWatchMode*>(this);
};

}  // namespace hw
