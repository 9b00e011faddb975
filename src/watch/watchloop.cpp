#include "watch/watchloop.h"

#include <chrono>

#include "core/result.h"
#include "core/translation.h"
#include "model/watchsnapshot.h"
#include "net/addresstext.h"

namespace hw {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kEmptyPoll{1000};
constexpr milliseconds kBeforeCheck{500};
constexpr milliseconds kAfterNode{995};
constexpr milliseconds kIdleSecond{998};

class CWatchCycle {
 public:
  CWatchCycle(CRunFlag& run, const WatchLoopPlan& plan, const WatchLoopSeams& seams,
              IFrameDevice& device)
      : run_(run), plan_(plan), seams_(seams), report_(seams.report), device_(device) {}

  // One pass; false when the loop must end.
  bool Pass() {
    std::vector<std::unique_ptr<CItemNode>> snapshot = SnapshotWatchedNodes(seams_.store);
    if (snapshot.empty()) {
      const bool going = seams_.clock.WaitFor(run_, kEmptyPoll);
      report_.cycleDone();
      return going;
    }
    Bar(static_cast<int>(snapshot.size()), 0, 1);
    for (const auto& node : snapshot) {
      if (!SendRequest(*node)) break;
      CheckItems(*node);
      if (!run_.load()) return false;
      report_.stepped();
      seams_.clock.WaitFor(run_, kAfterNode);
      report_.nodeChecked(node->ipAddress);
    }
    if (!run_.load()) return false;
    for (const std::string& ip : CountDownMisses(seams_.store)) report_.nodeOffline(ip);
    report_.cycleDone();
    return Idle();
  }

  int32_t ExitCode() const { return exitCode_; }

 private:
  void Bar(int high, int position, int step) { report_.bar({0, high & 0xFFFF, position, step}); }

  bool SendRequest(const CItemNode& node) {
    const std::string ip(node.ipAddress);
    Ipv4Bytes target{};
    TextToAddr(ip, target.data());
    const ArpFrame frame = BuildArpRequest(plan_.sourceMac, plan_.sourceAddress, target);
    report_.line1(Tr("WatchLoop", "%1 ARP送信中").arg(TrArg(ip)).toStdString());
    if (device_.Send(frame.data(), frame.size()) == 0) return true;
    exitCode_ = RecordResult(rc::SenderSendFailed);
    return false;
  }

  void CheckItems(const CItemNode& node) {
    const std::string ip(node.ipAddress);
    for (int32_t i = 0; i < node.watchItemCount && run_.load(); ++i) {
      const WatchItem& item = node.watchItems[i];
      if (item.enabled != 1) continue;
      if (!seams_.clock.WaitFor(run_, kBeforeCheck)) return;
      report_.line1(Tr("WatchLoop", "%1:%2 ｺﾈｸﾄ中").arg(TrArg(ip), TrArg(item.port)).toStdString());
      const Settings settings = seams_.settings();
      std::optional<TcpCheckResult> result =
          seams_.check({ip, item.port, settings.connTout, settings.recvTout}, run_);
      // A check cut short by a stop says nothing about the service.
      if (!result || !run_.load()) continue;
      report_.tcpResult(*result);
    }
  }

  bool Idle() {
    const int idle = seams_.settings().idleTime;
    Bar(idle, idle, -1);
    report_.line1(Tr("WatchLoop", "アイドル中 +").toStdString());
    for (int i = 0; i < idle; ++i) {
      if (!seams_.clock.WaitFor(run_, kIdleSecond)) return false;
      report_.stepped();
      report_.line1((i % 2 == 0 ? Tr("WatchLoop", "アイドル中 x") : Tr("WatchLoop", "アイドル中 +")).toStdString());
      report_.line2Cleared();
    }
    return run_.load() != 0;
  }

  CRunFlag& run_;
  const WatchLoopPlan& plan_;
  const WatchLoopSeams& seams_;
  const WatchLoopReports& report_;
  IFrameDevice& device_;
  int32_t exitCode_ = 0;
};

}  // namespace

int32_t RunWatchLoop(CRunFlag& run, const WatchLoopPlan& plan, const WatchLoopSeams& seams) {
  std::string error;
  std::unique_ptr<IFrameDevice> device = seams.devices.Open(plan.device, plan.promiscuous, error);
  if (!device) return RecordResult(rc::SenderOpenFailed, error + ": " + plan.device);
  ResetWatchState(seams.store);
  CWatchCycle cycle(run, plan, seams, *device);
  while (run.load() && cycle.Pass()) {
  }
  return cycle.ExitCode();
}

}  // namespace hw
