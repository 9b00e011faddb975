// Watch mode on the namespace lab: a cycle's wall time against its floor (995 ms per node,
// 500 ms per enabled item, plus the checks' own time), the process's CPU use while idling, and
// how long CWatchMode::Stop holds the UI thread at different moments of a cycle. Prints
// figures; asserts nothing about time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "core/outputlog.h"
#include "discovery/eventpump.h"
#include "watch/watchlab.h"
#include "watch/watchmode.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kHosts = 4;
constexpr int kTcp = 2;
constexpr int kTimeoutMs = 300;
constexpr int kCycles = 3;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

class WatchBench : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InitialiseWatchLab(gds, dir, kTimeoutMs);
    SetOutputSink([](const std::string&) {});
    QObject::connect(&watch, &CWatchMode::StripLine1, [this](const std::string& text) {
      if (text == first + " ARP送信中") cycleStarts.push_back(Clock::now());
      if (text == "アイドル中 +" && (idleStarts.size() < cycleStarts.size())) idleStarts.push_back(Clock::now());
      lastLine1 = text;
    });
  }
  void TearDown() override { SetOutputSink({}); }

  void SetIdle(int seconds, int connectMs = kTimeoutMs) {
    Settings s = gds.GetSettings();
    s.idleTime = seconds;
    s.connTout = MsToTimeval(connectMs);
    gds.SetSettings(s);
  }
  // Watches hosts 1..kHosts, those without services first; the TCP hosts with all four lab
  // ports. Returns the enabled items.
  int WatchLab() {
    int items = 0;
    std::vector<lab::LabHost> hosts(lab::Hosts().begin() + 1, lab::Hosts().end());
    std::stable_partition(hosts.begin(), hosts.end(), [](const lab::LabHost& h) { return !h.tcp; });
    first = hosts.front().ip;
    for (const lab::LabHost& h : hosts) {
      std::vector<uint16_t> ports;
      if (h.tcp) ports = {lab::kBannerPort, lab::kSilentPort, lab::kClosedPort, lab::kFilteredPort};
      items += static_cast<int>(ports.size());
      store.AddNode(test::WatchedNode(h, ports));
    }
    return items;
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  std::atomic<int64_t> checkNs{0};
  std::atomic<int> checks{0};
  // The live check, timed on the loop's thread.
  CWatchMode watch{store, threads, scan, [this](const TcpCheckRequest& request, const CRunFlag& run) {
                     const auto start = Clock::now();
                     std::optional<TcpCheckResult> result = RunTcpCheck(request, run);
                     checkNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
                     ++checks;
                     return result;
                   }};
  std::string first;
  std::vector<Clock::time_point> cycleStarts, idleStarts;
  std::string lastLine1;
};

TEST_F(WatchBench, CycleAgainstItsFloorIdleCpuAndStopStalls) {
  const int items = WatchLab();
  const int nodes = kHosts;
  const int idleSeconds = 5;
  SetIdle(idleSeconds);
  ASSERT_EQ(watch.Start(), 0);
  // Cycle k runs from its first request to the start of its idle phase; the check time of the
  // cycles is taken between the same moments.
  std::vector<double> cycleMs, checkMs, idleMs, idleCpu;
  ASSERT_TRUE(test::WaitForEvents([&] { return !cycleStarts.empty(); }));
  for (int k = 0; k < kCycles; ++k) {
    const int64_t checksBefore = checkNs.load();
    ASSERT_TRUE(test::WaitForEvents([&] { return idleStarts.size() > static_cast<size_t>(k); }));
    cycleMs.push_back(Ms(idleStarts[k] - cycleStarts[k]));
    checkMs.push_back(static_cast<double>(checkNs.load() - checksBefore) / 1e6);
    const double cpuBefore = CpuSeconds();
    ASSERT_TRUE(test::WaitForEvents([&] { return cycleStarts.size() > static_cast<size_t>(k + 1); }));
    idleMs.push_back(Ms(cycleStarts[k + 1] - idleStarts[k]));
    idleCpu.push_back((CpuSeconds() - cpuBefore) * 1000.0 / idleMs.back());
  }
  watch.Stop();
  // This thread's own waiting, with the watch off, for comparison.
  const double baseBefore = CpuSeconds();
  const auto baseStart = Clock::now();
  test::WaitForEvents([&] { return Clock::now() - baseStart >= 3s; });
  const double baseCpu = (CpuSeconds() - baseBefore) * 1000.0 / Ms(Clock::now() - baseStart);
  std::printf("watched: %d nodes, %d enabled items, CONN_TOUT = RECV_TOUT = %d ms, IDLE_TIME %d s\n",
              nodes, items, kTimeoutMs, idleSeconds);
  for (int k = 0; k < kCycles; ++k) {
    const double floor = nodes * 995.0 + items * 500.0 + checkMs[k];
    std::printf("cycle %d  %8.1f ms  floor %8.1f ms (checks %6.1f ms)  ratio %.4f   idle %7.1f ms / %d x 998 ms  "
                "ratio %.4f  cpu %.3f%%\n",
                k + 1, cycleMs[k], floor, checkMs[k], cycleMs[k] / floor, idleMs[k], idleSeconds,
                idleMs[k] / (idleSeconds * 998.0), idleCpu[k] * 100.0);
  }
  std::printf("cpu with the watch off (the test's own event wait): %.3f%%\n", baseCpu * 100.0);

  // Stops at different moments of a cycle; each is the time the UI thread is held.
  struct Moment {
    const char* name;
    std::string line1;  // the strip text the loop shows at that moment
    int connectMs;
  };
  const std::string tcpHost = lab::Hosts().at(1).ip;
  const Moment moments[] = {
      {"after a request (995 ms pause)", first + " ARP送信中", kTimeoutMs},
      {"before a check (500 ms pause)", tcpHost + " ARP送信中", kTimeoutMs},
      {"in a filtered connect (60 s)", tcpHost + ":" + std::to_string(lab::kFilteredPort) + " ｺﾈｸﾄ中", 60000},
      {"in the idle phase (1 h)", "アイドル中 +", kTimeoutMs},
  };
  double worst = 0;
  for (const Moment& m : moments) {
    std::vector<double> stalls;
    for (int i = 0; i < 5; ++i) {
      SetIdle(m.line1 == "アイドル中 +" ? 3600 : 1, m.connectMs);
      lastLine1.clear();
      ASSERT_EQ(watch.Start(), 0);
      ASSERT_TRUE(test::WaitForEvents([&] { return lastLine1 == m.line1; }));
      // Into the pause, the connect or the idle second by a varying amount.
      const auto into = Clock::now() + std::chrono::milliseconds(50 + 70 * i);
      test::WaitForEvents([&] { return Clock::now() >= into; });
      const auto start = Clock::now();
      watch.Stop();
      stalls.push_back(Ms(Clock::now() - start));
    }
    std::sort(stalls.begin(), stalls.end());
    worst = std::max(worst, stalls.back());
    std::printf("stop %-32s median %6.1f ms  max %6.1f ms  (max / 100 ms bound %.3f)\n", m.name,
                stalls[stalls.size() / 2], stalls.back(), stalls.back() / 100.0);
  }
  std::printf("longest UI-thread stall while stopping: %.1f ms (ratio to the 100 ms bound %.3f)\n", worst,
              worst / 100.0);
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .tcp = hw::kTcp});
}
