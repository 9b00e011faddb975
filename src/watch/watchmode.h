#pragma once
// Watch mode on the UI thread: switching it on and off, and applying what the watch loop and
// its reply processor report to the live records, each found again by its key. It tells what
// happens by its signals only; the window and the console each present them in their own way.
#include <QObject>
#include <cstdint>
#include <string>

#include "core/clock.h"
#include "discovery/networkscan.h"
#include "model/datatree.h"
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
    Ipv6Found,         // an IPv6 address not known before was heard (ipv6; address may be empty)
    NodeChanged,       // a node's checks of this cycle are done
    CycleDone,         // a pass over the watched nodes ended
    Started,           // watch mode was switched on and its threads run
    Stopped,           // watch mode ended (switched off, or by itself) and its threads ended
  };
  Kind kind = Kind::Up;
  std::string address;
  std::string mac;
  std::string oldAddress;
  std::string ipv6;
  uint16_t port = 0;
};

class CWatchMode : public QObject {
  Q_OBJECT

 public:
  // check runs each TCP check; the live one by default.
  CWatchMode(CDataTree& store, CThreadManager& threads, CNetworkScan& scan,
             WatchCheck check = RunTcpCheck);
  ~CWatchMode() override;

  // Sets the watch-mode flag, then starts the reply processor and the watch loop on the
  // selected interface; the flag stays set when they could not start, and neither runs then.
  // A loop that cannot open the interface ends watch mode by itself, as Stop does, once the UI
  // thread runs again.
  int32_t Start();
  // Stops and joins both threads, resets every node's watch data, emits Stopped when watch
  // mode was on, and clears the flag.
  int32_t Stop();
  bool On() const { return on_; }
  // The code of the failure that ended the latest watch by itself; 0 when it did not.
  int32_t Failure() const { return failure_; }

  // Seams for tests; the live clock and the live TCP check by default, taken at each start.
  void SetClock(IClock& clock) { clock_ = &clock; }
  void SetCheck(WatchCheck check) { check_ = std::move(check); }

 signals:
  // A change of state; the listeners hear it in the order they connected.
  void Event(const WatchEvent& event);
  // The progress strip's feed, in order with the events.
  void StripBar(const WatchBar& bar);
  void StripLine1(const std::string& text);
  void StripLine2(const std::string& text);
  void StripLine2Cleared();
  void StripStepped();

 private:
  // The loop's reports, each posted from the loop's thread to this object.
  WatchLoopReports Reports();
  // Any thread: runs call on the UI thread, unless this object goes first.
  void OnUiThread(std::function<void()> call);
  void OnArpReply(const ArpSender& reply);
  void OnIpv6Heard(const Ipv6Neighbour& neighbour);
  void OnTcpResult(const TcpCheckResult& result);
  void OnNodeOffline(const std::string& ip);
  void OnNodeChanged(const std::string& ip);
  void OnCycleDone();
  // On the UI thread, after the loop of run could not open its interface.
  void EndAfterFailure(uint64_t run, int32_t failure);

  CDataTree& store_;
  CThreadManager& threads_;
  CNetworkScan& scan_;
  WatchCheck check_;
  IClock* clock_;
  bool on_ = false;
  uint64_t run_ = 0;  // counts the starts, so an end posted by a former run is not taken
  int32_t failure_ = 0;
};

}  // namespace hw
