#pragma once
// The single owner of every worker thread: starts each one with its run flag, stops it,
// joins it and collects its exit code. All operations run on the UI thread, except
// the name receivers' starts and join, which the name-query sender calls.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/runflag.h"
#include "net/consumertable.h"
#include "net/framequeue.h"

namespace hw {

using WorkerBody = std::function<int32_t(RunFlag& run)>;
// A frame consumer's body: reads its queue until the quit message; returns its result.
using ConsumerBody = std::function<int32_t(RunFlag& run, CFrameQueue& queue)>;
using CaptureBody =
    std::function<int32_t(RunFlag& run, const std::string& device, CConsumerTable& consumers)>;

// Makes a worker's thread for the slot named; throws std::system_error when it cannot, as
// std::thread does. Tests give one that fails for a slot.
using ThreadStarter = std::function<std::thread(const char* slot, std::function<void()> run)>;

// One worker slot: run flag, thread and exit code.
class CWorker {
 public:
  CWorker(const char* slot, const ThreadStarter& starter) : slot_(slot), starter_(starter) {}
  ~CWorker();
  bool Exists() const { return thread_.joinable(); }
  // Sets the run flag to 1 and starts the body; false when the thread could not be created.
  bool Start(WorkerBody body);
  void Stop() { run_.store(0); }
  // Waits for the thread and returns its exit code; 0 when no thread exists.
  int32_t Join();
  int32_t StopAndJoin();
  RunFlag& Run() { return run_; }

 private:
  const char* slot_;
  const ThreadStarter& starter_;
  RunFlag run_{0};
  std::atomic<int32_t> exitCode_{0};
  std::thread thread_;
};

class CThreadManager : public QObject {
  Q_OBJECT

 public:
  CThreadManager();
  // Stops and joins every worker still running, in the order that keeps each one's inputs
  // alive until it has ended.
  ~CThreadManager() override;
  static CThreadManager* Instance();

  // The capture loop; tests replace it with one of their own.
  void SetCaptureBody(CaptureBody body) { captureBody_ = std::move(body); }
  // Makes every worker's thread from now on; tests make a slot's start fail with it. The slots
  // are "capture", "scan receiver", "arp sender", "name sender", "name receiver", "host-name
  // receiver", "port scan", "ping", "watch receiver", "watch loop" and "guard listener".
  void SetThreadStarter(ThreadStarter starter) { starter_ = std::move(starter); }

  // Reference-counted capture on the selected interface.
  int32_t StartCapture();
  int32_t StopCapture();
  int32_t CaptureReferences() const { return captureRefs_; }
  bool CaptureExists() const { return capture_.Exists(); }

  int RegisterConsumer(std::shared_ptr<CFrameQueue> queue) { return consumers_.Register(std::move(queue)); }
  int UnregisterConsumer(const CFrameQueue* queue) { return consumers_.Unregister(queue); }
  CConsumerTable& Consumers() { return consumers_; }

  // Scan reply processor: a frame consumer that holds one capture reference.
  int32_t StartScanReceiver(ConsumerBody body);
  int32_t StopScanReceiver();
  bool ScanReceiverExists() const { return scanReceiver_.Exists(); }

  // ARP sender over base+1 .. base+count.
  int32_t StartArpSender(uint32_t base, uint32_t count, WorkerBody body);
  int32_t JoinArpSweep();
  void AbortArpSweep() { arpSender_.Stop(); }
  bool ArpSenderExists() const { return arpSender_.Exists(); }
  uint32_t SweepBase() const { return sweepBase_; }
  uint32_t SweepCount() const { return sweepCount_; }

  // Name-query sender and its receivers: one on the NetBIOS socket, one on the multicast DNS
  // socket.
  int32_t StartNameQuery(WorkerBody body);
  int32_t JoinNameQuery();
  void AbortNameQuery() { nameSender_.Stop(); }
  bool NameQueryExists() const { return nameSender_.Exists(); }
  int32_t StartNameReceiver(WorkerBody body);
  int32_t StartHostNameReceiver(WorkerBody body);
  // Tells both receivers to end before waiting for either, so their last waits overlap; the
  // NetBIOS receiver's exit code.
  int32_t JoinNameReceivers();

  // Port-scan manager over the target's services; -1 when one is already running.
  int32_t StartPortScan(const std::string& target, WorkerBody body);
  int32_t JoinPortScan();
  void AbortPortScan() { portScan_.Stop(); }
  bool PortScanExists() const { return portScan_.Exists(); }
  std::string PortScanTarget() const { return portScanTarget_; }

  // Ping worker; the body carries its target address text. 0 also when one is running.
  int32_t StartPing(WorkerBody body);
  int32_t JoinPing();
  // Ends a running ping early (the worker kills its program).
  void AbortPing() { ping_.Stop(); }
  bool PingExists() const { return ping_.Exists(); }

  // Watch mode: a reply processor holding one capture reference, and the watch loop. A start
  // that fails leaves neither running and holds no capture reference.
  int32_t StartWatch(ConsumerBody replyBody, WorkerBody loopBody);
  int32_t StopWatch();
  bool WatchExists() const { return watchLoop_.Exists() || watchReceiver_.Exists(); }

  // The ARP guard's listener: a frame consumer holding one capture reference. -1 when one
  // runs already.
  int32_t StartGuard(ConsumerBody body);
  int32_t StopGuard();
  bool GuardExists() const { return guardListener_.Exists(); }

 signals:
  // The capture on the selected interface started or ended; the interface is fixed meanwhile.
  void CaptureRunning(bool running);

 private:
  // A frame consumer in a worker slot: its queue is registered before it starts.
  bool StartConsumer(CWorker& worker, std::shared_ptr<CFrameQueue>& queue, ConsumerBody body);
  int32_t QuitConsumer(CWorker& worker, std::shared_ptr<CFrameQueue>& queue);

  CaptureBody captureBody_;
  CConsumerTable consumers_;
  int32_t captureRefs_ = 0;
  ThreadStarter starter_;  // before the workers, which hold it
  CWorker capture_{"capture", starter_};
  CWorker scanReceiver_{"scan receiver", starter_};
  std::shared_ptr<CFrameQueue> scanQueue_;
  CWorker arpSender_{"arp sender", starter_};
  uint32_t sweepBase_ = 0;
  uint32_t sweepCount_ = 0;
  CWorker nameSender_{"name sender", starter_};
  CWorker nameReceiver_{"name receiver", starter_};
  CWorker hostNameReceiver_{"host-name receiver", starter_};
  std::string portScanTarget_;
  CWorker portScan_{"port scan", starter_};
  CWorker ping_{"ping", starter_};
  CWorker watchLoop_{"watch loop", starter_};
  CWorker watchReceiver_{"watch receiver", starter_};
  std::shared_ptr<CFrameQueue> watchQueue_;
  CWorker guardListener_{"guard listener", starter_};
  std::shared_ptr<CFrameQueue> guardQueue_;
};

}  // namespace hw
