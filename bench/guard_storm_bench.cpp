// The ARP guard under an ARP storm on the namespace lab: one host sends 20,000 gratuitous ARP
// replies a second for 10 s, its sender address cycling over 64 addresses. Prints the frames
// the guard took against those sent, the UI thread's longest stall while the storm runs (a
// 1 ms timer measuring its own lateness; the goal is under 16 ms) and the process's memory
// before and after; the same stall with the guard running and no storm, for comparison. The
// frames the scanner's interface received tell the lab's losses from the capture's.
// Asserts nothing about time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "guard/guardlab.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStormHost = 1;
constexpr int kRate = 20000;  // frames a second
constexpr int kSeconds = 10;
constexpr int kAddresses = 64;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The UI thread's stalls since the last reset: how late a 1 ms timer came, at worst and each
// time over the goal (with when, since the reset).
class CStallMeter {
 public:
  static constexpr auto kGoal = 16ms;

  CStallMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const Clock::time_point now = Clock::now();
      const Clock::duration late = now - last_ - 1ms;
      longest_ = std::max(longest_, late);
      if (late > kGoal) over_.push_back({last_ - reset_, late});
      last_ = now;
    });
    timer_.start(1);
  }
  void Reset() {
    longest_ = {};
    over_.clear();
    last_ = reset_ = Clock::now();
  }
  double LongestMs() const { return Ms(longest_); }
  // "at 1234 ms: 40.1 ms, ..."
  std::string OverGoal() const {
    std::string text;
    for (const auto& [at, late] : over_)
      text += (text.empty() ? "" : ", ") + std::to_string(std::lround(Ms(at))) + " ms in: " +
              std::to_string(std::lround(Ms(late))) + " ms";
    return text.empty() ? "none" : text;
  }

 private:
  QTimer timer_;
  Clock::time_point last_ = Clock::now();
  Clock::time_point reset_ = last_;
  Clock::duration longest_{};
  std::vector<std::pair<Clock::duration, Clock::duration>> over_;
};

// VmRSS and VmHWM of /proc/self/status, in kB.
std::map<std::string, long> Memory() {
  std::map<std::string, long> kb;
  std::ifstream status("/proc/self/status");
  for (std::string key; status >> key;) {
    if (key == "VmRSS:" || key == "VmHWM:") status >> kb[key.substr(0, key.size() - 1)];
    status.ignore(1 << 10, '\n');
  }
  return kb;
}

double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Frames the interface received, from this namespace's /proc/net/dev.
long ReceivedFrames(const std::string& interface) {
  std::ifstream dev("/proc/net/dev");
  for (std::string line; std::getline(dev, line);) {
    std::replace(line.begin(), line.end(), ':', ' ');
    std::istringstream fields(line);
    std::string name;
    long bytes = 0, packets = 0;
    if (fields >> name >> bytes >> packets && name == interface) return packets;
  }
  return -1;
}

// The lab's name, from its scanner namespace "hw-NAME-scan".
QString LabName() {
  const std::string& ns = lab::Scanner().ns;
  return QString::fromStdString(ns.substr(3, ns.size() - 3 - 5));
}

class GuardStormBench : public test::GuardLab {
 protected:
  // Pumps the UI thread's events for the time given.
  static void Idle(Clock::duration time) {
    const Clock::time_point end = Clock::now() + time;
    test::WaitForEvents([&] { return Clock::now() >= end; });
  }

  // The new nodes and alarms by kind.
  std::map<std::string, int> Tally() const {
    std::map<std::string, int> counts;
    for (const GuardEvent& e : events) {
      if (e.kind == GuardEvent::Kind::New) ++counts["new"];
      if (e.kind == GuardEvent::Kind::Alarm) ++counts[std::string(AlarmKindName(e.alarm.kind))];
    }
    return counts;
  }
};

TEST_F(GuardStormBench, FramesTakenStallAndMemoryUnderAStorm) {
  Start();
  CStallMeter meter;
  Idle(kSeconds * 1s);
  const double baseline = meter.LongestMs();
  const std::map<std::string, long> before = Memory();

  const uint64_t heardBefore = guard.FramesHeard();
  const long receivedBefore = ReceivedFrames(lab::kScannerInterface);
  QProcess storm;
  storm.start(HW_LAB_SCRIPT, {"--name", LabName(), "storm", QString::number(kStormHost),
                              QString::number(kRate), QString::number(kSeconds), QString::number(kAddresses)});
  ASSERT_TRUE(storm.waitForStarted(10000));
  meter.Reset();
  const double cpuBefore = CpuSeconds();
  const Clock::time_point stormStart = Clock::now();
  ASSERT_TRUE(test::WaitForEvents([&] { return storm.state() == QProcess::NotRunning; }, 120s));
  const Clock::duration stormTook = Clock::now() - stormStart;
  const double stormStall = meter.LongestMs();
  const std::string stormStalls = meter.OverGoal();
  const double stormCpu = CpuSeconds() - cpuBefore;
  ASSERT_EQ(storm.exitCode(), 0) << storm.readAllStandardError().toStdString();
  const long sent = storm.readAllStandardOutput().trimmed().toLong();
  // What the guard still has in hand once the storm is over: until the count stands still.
  meter.Reset();
  uint64_t heard = guard.FramesHeard();
  for (uint64_t last = ~0ull; heard != last;) {
    last = heard;
    Idle(500ms);
    heard = guard.FramesHeard();
  }
  const double drainStall = meter.LongestMs();
  const std::map<std::string, long> after = Memory();
  heard -= heardBefore;
  const long received = ReceivedFrames(lab::kScannerInterface) - receivedBefore;

  std::printf("storm: %d frames/s for %d s over %d addresses from one host, %.1f s with the script's start\n",
              kRate, kSeconds, kAddresses, Ms(stormTook) / 1000.0);
  std::printf("frames sent %ld, received by %s %ld, taken by the guard %llu (%.2f%% of those sent)\n", sent,
              lab::kScannerInterface, received, static_cast<unsigned long long>(heard),
              100.0 * static_cast<double>(heard) / std::max(1L, sent));
  std::printf("longest UI-thread stall: no storm %.2f ms, during the storm %.2f ms, after it %.2f ms (goal < 16 ms)\n",
              baseline, stormStall, drainStall);
  std::printf("stalls over 16 ms during the storm: %s\n", stormStalls.c_str());
  std::printf("this process's CPU time during the storm: %.2f s in %.1f s (the capture helper's not counted)\n", stormCpu,
              Ms(stormTook) / 1000.0);
  std::printf("memory: VmRSS %ld kB before, %ld kB after; VmHWM %ld kB before, %ld kB after\n", before.at("VmRSS"),
              after.at("VmRSS"), before.at("VmHWM"), after.at("VmHWM"));
  for (const auto& [kind, count] : Tally()) std::printf("events %-22s %d\n", kind.c_str(), count);
  std::printf("store: %d nodes, %d new nodes\n", store.nodes.Count(), store.newNodes.Count());
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) { return hw::lab::RunLabTests(argc, argv, {.hosts = 1}); }
