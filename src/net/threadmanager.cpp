#include "net/threadmanager.h"

#include <atomic>
#include <chrono>
#include <system_error>

#include "core/globaldata.h"
#include "core/result.h"
#include "net/capturethread.h"

namespace hw {
namespace {

std::atomic<CThreadManager*> g_instance{nullptr};

// Joins a worker that still exists, then starts the body in its slot.
int32_t Restart(CWorker& worker, WorkerBody body, int32_t failureCode) {
  worker.StopAndJoin();
  return worker.Start(std::move(body)) ? 0 : RecordResult(failureCode);
}

std::thread StartThread(const char*, std::function<void()> run) { return std::thread(std::move(run)); }

}  // namespace

CWorker::~CWorker() { StopAndJoin(); }

bool CWorker::Start(WorkerBody body) {
  run_.store(1);
  exitCode_.store(0);
  try {
    thread_ = starter_(slot_, [this, body = std::move(body)] { exitCode_.store(body(run_)); });
  } catch (const std::system_error&) {
    run_.store(0);
    return false;
  }
  return true;
}

int32_t CWorker::StopAndJoin() {
  Stop();
  return Join();
}

int32_t CWorker::Join() {
  if (!thread_.joinable()) return 0;
  thread_.join();
  return exitCode_.load();
}

CThreadManager::CThreadManager() : captureBody_(RunCapture), starter_(StartThread) { g_instance.store(this); }

CThreadManager::~CThreadManager() {
  JoinArpSweep();
  StopScanReceiver();
  StopWatch();
  StopGuard();
  while (captureRefs_ > 0) StopCapture();
  JoinNameQuery();
  JoinPortScan();
  ping_.StopAndJoin();  // the worker kills its program rather than wait for it
  CThreadManager* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

CThreadManager* CThreadManager::Instance() { return g_instance.load(); }

int32_t CThreadManager::StartCapture() {
  if (capture_.Exists()) {
    ++captureRefs_;
    return 0;
  }
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  std::optional<InterfacePair> pair = gds ? gds->SelectedPair() : std::nullopt;
  if (!pair) return RecordResult(rc::CaptureOpenFailed, "no network interface is selected");
  CaptureBody body = captureBody_;
  std::string device = pair->deviceName;
  consumers_.SetCaptureState(CConsumerTable::CaptureState::Opening);
  if (!capture_.Start([this, body, device](RunFlag& run) { return body(run, device, consumers_); })) {
    consumers_.SetCaptureState(CConsumerTable::CaptureState::Stopped);
    return RecordResult(rc::CaptureStartFailed);
  }
  ++captureRefs_;
  emit CaptureRunning(true);
  return 0;
}

int32_t CThreadManager::StopCapture() {
  if (!capture_.Exists()) return 0;
  if (--captureRefs_ >= 1) return 0;
  captureRefs_ = 0;
  capture_.Stop();
  consumers_.WakeCapture();
  int32_t result = capture_.Join();
  emit CaptureRunning(false);
  return result;
}

bool CThreadManager::StartConsumer(CWorker& worker, std::shared_ptr<CFrameQueue>& queue,
                                   ConsumerBody body) {
  auto q = std::make_shared<CFrameQueue>();
  // Registered before the thread starts, so no frame can slip past it.
  RegisterConsumer(q);
  bool started = worker.Start([this, q, body = std::move(body)](RunFlag& run) {
    int32_t result = body(run, *q);
    int32_t unregistered = UnregisterConsumer(q.get());
    q->Close();
    return result != 0 ? result : unregistered;
  });
  if (!started) {
    UnregisterConsumer(q.get());
    return false;
  }
  queue = q;
  return true;
}

int32_t CThreadManager::QuitConsumer(CWorker& worker, std::shared_ptr<CFrameQueue>& queue) {
  worker.Stop();
  queue->PostQuit();
  int32_t joined = worker.Join();
  queue.reset();
  return joined;
}

int32_t CThreadManager::StartScanReceiver(ConsumerBody body) {
  if (scanReceiver_.Exists()) return 0;
  if (!StartConsumer(scanReceiver_, scanQueue_, std::move(body)))
    return RecordResult(rc::ScanReceiverStartFailed);
  StartCapture();
  return 0;
}

int32_t CThreadManager::StopScanReceiver() {
  if (!scanReceiver_.Exists()) return 0;
  int32_t joined = QuitConsumer(scanReceiver_, scanQueue_);
  int32_t stopped = StopCapture();
  return joined != 0 ? joined : stopped;
}

int32_t CThreadManager::StartArpSender(uint32_t base, uint32_t count, WorkerBody body) {
  JoinArpSweep();
  sweepBase_ = base;
  sweepCount_ = count;
  return Restart(arpSender_, std::move(body), rc::SenderStartFailed);
}

int32_t CThreadManager::JoinArpSweep() { return arpSender_.StopAndJoin(); }

int32_t CThreadManager::StartNameQuery(WorkerBody body) {
  return Restart(nameSender_, std::move(body), rc::SenderStartFailed);
}

int32_t CThreadManager::JoinNameQuery() { return nameSender_.StopAndJoin(); }

int32_t CThreadManager::StartNameReceiver(WorkerBody body) {
  return Restart(nameReceiver_, std::move(body), rc::SenderStartFailed);
}

int32_t CThreadManager::StartHostNameReceiver(WorkerBody body) {
  return Restart(hostNameReceiver_, std::move(body), rc::SenderStartFailed);
}

int32_t CThreadManager::JoinNameReceivers() {
  nameReceiver_.Stop();
  hostNameReceiver_.Stop();
  hostNameReceiver_.Join();
  return nameReceiver_.Join();
}

int32_t CThreadManager::StartPortScan(const std::string& target, WorkerBody body) {
  if (portScan_.Exists()) return rc::Failure;
  portScanTarget_ = target.substr(0, 255);
  if (!portScan_.Start(std::move(body))) return RecordResult(rc::Failure);
  return 0;
}

int32_t CThreadManager::JoinPortScan() { return portScan_.StopAndJoin(); }

int32_t CThreadManager::StartPing(WorkerBody body) {
  if (ping_.Exists()) return 0;
  if (!ping_.Start(std::move(body))) return RecordResult(rc::PingStartFailed);
  return 0;
}

int32_t CThreadManager::JoinPing() { return ping_.Join(); }

int32_t CThreadManager::StartWatch(ConsumerBody replyBody, WorkerBody loopBody) {
  if (watchReceiver_.Exists() || watchLoop_.Exists()) return rc::Failure;
  if (!StartConsumer(watchReceiver_, watchQueue_, std::move(replyBody)))
    return RecordResult(rc::Failure);
  StartCapture();
  if (watchLoop_.Start(std::move(loopBody))) return 0;
  // Replies nobody applies would only hold the capture open: what started ends again.
  StopWatch();
  return RecordResult(rc::Failure);
}

int32_t CThreadManager::StopWatch() {
  int32_t loop = watchLoop_.StopAndJoin();
  int32_t replies = 0;
  if (watchReceiver_.Exists()) {
    StopCapture();
    replies = QuitConsumer(watchReceiver_, watchQueue_);
  }
  return loop != 0 ? loop : replies;
}

int32_t CThreadManager::StartGuard(ConsumerBody body) {
  if (guardListener_.Exists()) return rc::Failure;
  // The capture is asked to open first: the listener's wait for it must not see it stopped.
  if (int32_t started = StartCapture(); started != 0) return started;
  if (StartConsumer(guardListener_, guardQueue_, std::move(body))) return 0;
  StopCapture();
  return RecordResult(rc::Failure);
}

int32_t CThreadManager::StopGuard() {
  if (!guardListener_.Exists()) return 0;
  int32_t joined = QuitConsumer(guardListener_, guardQueue_);
  int32_t stopped = StopCapture();
  return joined != 0 ? joined : stopped;
}

}  // namespace hw
