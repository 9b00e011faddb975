#pragma once
// The network scan and its computer-name query, driven from the UI thread: the scan command,
// the sweep, the recording of each reply, the name query and the end of each. It tells what
// happens by its signals only; the window and the console each present them in their own way.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/bilingual.h"
#include "core/progresssetup.h"
#include "discovery/namequery.h"
#include "discovery/neighbourprobe.h"
#include "discovery/sweepplan.h"
#include "model/datatree.h"
#include "net/frames.h"
#include "net/threadmanager.h"

namespace hw {

// What a headless front end sees of a scan. Texts are UTF-8.
struct ScanEvent {
  enum class Kind {
    Up,           // a known node answered at its address
    Moved,        // a DHCP node answered from a new address (oldAddress -> address)
    New,          // a new node was recorded
    NameApplied,  // a computer name or workgroup was filled in
    HostNameApplied,  // a host name (multicast or reverse DNS) was filled in
    SweepDone,    // the sweep ended; finished when the scan ends with it
    QueryDone,    // the name query ended; always finished
    Ipv6Found,    // an IPv6 address (name) was tied to the node(s) with mac, at address (IPv4,
                  // empty for a node of its own)
  };
  Kind kind = Kind::Up;
  std::string address;
  std::string mac;
  std::string oldAddress;
  std::string name;
  bool group = false;
  bool stoppedEarly = false;
  int32_t result = 0;
  bool finished = false;  // the scan is over
  std::string message;    // the result message shown at the end, empty when none (translated)
  std::string messageSource;  // the same in Japanese, for the console's results
};

// Why the scan command did nothing.
struct ScanRefusal {
  enum class Reason {
    ScanRunning,       // a scan is still going
    NameQueryRunning,  // the names of earlier nodes are still being asked
    CannotSweep,       // the selected interface gives nothing to sweep
  };
  Reason reason = Reason::ScanRunning;
  std::string text;  // UTF-8, what the operator is told; empty when nothing need be said
  std::string textSource;  // the same in Japanese, for the console's results
};

class CNetworkScan : public QObject {
  Q_OBJECT

 public:
  CNetworkScan(CDataTree& store, CThreadManager& threads);
  // Stops and joins the workers it started (sweep, reply processor, name query) before it
  // forgets what they posted, so that none posts into a scan that has gone.
  ~CNetworkScan() override;

  // The scan command: 0, or non-zero when nothing could be swept (Refused tells why).
  int32_t StartScanCommand();
  // Ends the stage going early: the sweep, or the scan's own run of the name query (a run for
  // watch mode goes on).
  void Abort();
  // Watch mode's new node: asked for its names (NetBIOS, multicast and reverse DNS) at
  // once when no name query runs, else by the next one; its query ends without a result message.
  void QueueNameQuery(const std::string& address);
  // While the sweep runs, the new nodes and moves among the replies are the scan's: watch mode
  // hands over each reply it saw that is no answer for one of its nodes (true: taken). The
  // scan records at the sweep's end any of them its own processor missed.
  bool TakeReply(const ArpSender& reply);
  bool Sweeping() const { return state_ == State::Sweeping; }

  int NewNodeCount() const { return newNodeCount_; }
  // The line the output log gets when a scan ends: its start and end, the addresses swept, the
  // replies, the new nodes and the names learnt.
  std::string SummaryLine(int64_t endTime) const;
  bool Busy() const { return state_ != State::Idle || threads_.NameQueryExists(); }

  // Seams for tests; the defaults are the live ones (frames go through FrameDevices()). Options
  // set here without the host-name seams ask no host names.
  void SetNameQueryOptions(NameQueryOptions options) { nameOptions_ = std::move(options); }
  void SetSweepTail(int32_t milliseconds) { sweepTailMs_ = milliseconds; }
  // What the run of the name query numbered generation reports, on any thread, into this scan
  // through the UI thread; steps count for the progress stage given (0: none).
  NameQueryReports ReportsOfNameRun(uint32_t generation, int stage);

 signals:
  void Refused(const hw::ScanRefusal& refusal);
  // The sweep's replies are being taken in (a scan command now would do nothing).
  void SweepRunning(bool running);
  // The sweep's stage, then the name query's, each with its own steps.
  void ProgressBegun(const hw::ProgressSetup& setup);
  void ProgressStepped();
  void ProgressEnded();
  // Replies, names and the ends of the sweep and the name query.
  void Event(const hw::ScanEvent& event);
  // The name query's socket failed; the run ends without the names. The text and caption of
  // the operator's box, then the same in Japanese for the console's results.
  void WorkerFailed(const std::string& text, const std::string& caption, const std::string& textSource,
                    const std::string& captionSource);

 private:
  enum class State { Idle, Sweeping, Querying };

  int32_t StartArpSweep(const SweepSetup& setup);
  int32_t Refuse(ScanRefusal::Reason reason, BilingualText text);
  void BeginProgress(ProgressSetup setup);
  // Runs call on the UI thread after every report posted before it, unless this scan has gone.
  void Post(std::function<void()> call);
  void OnProgressStep(int stage);
  void OnScanReply(const ArpSender& reply);
  void OnIpv6Neighbour(const Ipv6Neighbour& neighbour);
  void OnSweepDone(bool stoppedEarly, int32_t result);
  void FinishSweep(bool stoppedEarly, int32_t result);
  void RecordMissedReplies();
  void StartReplies();
  void StopReplies();
  // Starts a run of the name query over the queued addresses; no run may exist.
  void StartNameRun();
  void OnNameAnswer(const std::string& address, const NameEntry& entry);
  void OnHostName(const std::string& address, const std::string& name);
  void OnNameQueryDone(uint32_t generation, bool stoppedEarly, int32_t result);
  void EndScan(ScanEvent event, BilingualText message);
  void EndProgress();

  // What the summary line counts, from the start of the scan command: neither the replies nor
  // the new nodes count the local interface's own entry; names are NetBIOS names, workgroups
  // and host names the scan's query filled in.
  struct Tally {
    int64_t startTime = 0;
    uint32_t addresses = 0;
    ArpSender own;
    int replies = 0;
    int newNodes = 0;
    int names = 0;
  };
  Tally tally_;

  CDataTree& store_;
  CThreadManager& threads_;
  NameQueryOptions nameOptions_;
  int32_t sweepTailMs_ = 500;
  // The progress stage going (0: none); steps of an earlier stage are not counted.
  int progressStage_ = 0;
  int lastStage_ = 0;
  int newNodeCount_ = 0;
  State state_ = State::Idle;
  std::vector<ArpSender> handedOver_;  // by watch mode during the sweep
  std::shared_ptr<CNeighbourBook> neighbours_;  // heard during the sweep
  // The name query: one run at a time. Addresses queued while one runs are asked by the next;
  // a run is never restarted or cut short for them, and each end is matched to its run.
  std::vector<std::string> nameQueue_;
  bool scanQueued_ = false;  // the scan's new nodes are in the queue
  bool scanRun_ = false;     // the run going asks the scan's new nodes
  uint32_t nameGeneration_ = 0;  // of the latest run started
};

}  // namespace hw
