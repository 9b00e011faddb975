// The port-scan manager over fake checks: slotCount, order, pacing and abort.
#include "operations/portscanmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace hw {
namespace {

using namespace std::chrono_literals;

std::vector<CItemPScan> Services(int count, int firstPort = 1) {
  std::vector<CItemPScan> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[i].port = firstPort + i;
  return out;
}

// Fake checks that record the order they started in and how many ran at once.
struct CheckLog {
  std::mutex mutex;
  std::vector<uint16_t> ports;
  std::vector<IClock::TimePoint> starts;
  std::vector<TcpCheckResult> results;
  int running = 0;
  int mostRunning = 0;
  int fillTo = 0;  // checks hold until this many ran at once (however slowly threads start)
};

TcpCheckFunction Recording(CheckLog& log, IClock& clock, std::chrono::milliseconds hold,
                           bool holdUntilStopped = false) {
  return [&log, &clock, hold, holdUntilStopped](const TcpCheckRequest& r, const CRunFlag& run) {
    {
      std::lock_guard lock(log.mutex);
      log.ports.push_back(r.port);
      log.starts.push_back(clock.Now());
      log.mostRunning = std::max(log.mostRunning, ++log.running);
    }
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      {
        std::lock_guard lock(log.mutex);
        if (log.mostRunning >= log.fillTo) break;
      }
      std::this_thread::sleep_for(1ms);
    }
    if (holdUntilStopped)
      while (run.load() != 0) std::this_thread::sleep_for(1ms);
    else
      std::this_thread::sleep_for(hold);
    std::lock_guard lock(log.mutex);
    --log.running;
    return std::optional<TcpCheckResult>(TcpCheckResult{.port = r.port});
  };
}

TcpCheckSink Collect(CheckLog& log) {
  return [&log](TcpCheckResult&& r) {
    std::lock_guard lock(log.mutex);
    log.results.push_back(std::move(r));
  };
}

TEST(PortScanManagerTest, SlotCountsAboveSixtyAndBelowTheServiceCount) {
  for (int slotCount : {1, 5, 61, 120}) {
    CheckLog log;
    log.fillTo = slotCount;
    CSteppedClock clock;
    CRunFlag run(1);
    PortScanJob job{.target = "192.0.2.1", .maxThreads = slotCount};
    const int count = slotCount * 2 + 3;
    // The first checks hold until every slot is busy; no more than the slots ever run at once.
    PortScanRun outcome = RunPortScanManager(run, job, Services(count), clock,
                                             Recording(log, clock, 5ms), Collect(log));
    EXPECT_FALSE(outcome.stoppedEarly) << slotCount;
    EXPECT_EQ(outcome.started, count) << slotCount;
    EXPECT_EQ(log.results.size(), size_t(count)) << slotCount;
    EXPECT_EQ(log.mostRunning, slotCount) << slotCount;
  }
}

// A slot count from the settings file far above the sheet's 60 starts a worker per service at
// most, and makes no slot it does not use.
TEST(PortScanManagerTest, NeverMoreWorkersThanServicesToCheck) {
  CheckLog log;
  log.fillTo = 3;
  CSteppedClock clock;
  CRunFlag run(1);
  std::vector<CItemPScan> services = Services(4);
  services[1].scanEnabled = 0;
  PortScanJob job{.target = "192.0.2.1", .maxThreads = 2147483647};
  PortScanRun outcome =
      RunPortScanManager(run, job, services, clock, Recording(log, clock, 5ms), Collect(log));
  EXPECT_FALSE(outcome.stoppedEarly);
  EXPECT_EQ(outcome.started, 3);
  EXPECT_EQ(log.mostRunning, 3);
}

TEST(PortScanManagerTest, EnabledServicesInContainerOrderAtLeastTheSpacingApart) {
  std::vector<CItemPScan> services = Services(6);
  services[0].port = 443;
  services[1].port = 22;
  services[2].scanEnabled = 0;
  services[3].port = 65536 + 80;  // only the low 16 bits are the TCP port
  services[4].scanEnabled = 2;    // only 1 means scanned
  CheckLog log;
  CSteppedClock clock;
  CRunFlag run(1);
  // One slot: each check has ended before the next starts, so the order and the clock time
  // each one sees are those of its start.
  PortScanJob job{.target = "192.0.2.1", .maxThreads = 1, .spacing = 15ms};
  PortScanRun outcome =
      RunPortScanManager(run, job, services, clock, Recording(log, clock, 0ms), Collect(log));
  EXPECT_FALSE(outcome.stoppedEarly);
  EXPECT_EQ(log.ports, (std::vector<uint16_t>{443, 22, 80, 6}));
  for (size_t i = 1; i < log.starts.size(); ++i) EXPECT_GE(log.starts[i] - log.starts[i - 1], 15ms);
}

TEST(PortScanManagerTest, NothingEnabledOrNothingAtAllStartsNothing) {
  std::vector<CItemPScan> off = Services(3);
  for (CItemPScan& s : off) s.scanEnabled = 0;
  for (const auto& services : {std::vector<CItemPScan>{}, off}) {
    CheckLog log;
    CSteppedClock clock;
    CRunFlag run(1);
    PortScanRun outcome = RunPortScanManager(run, {.target = "x"}, services, clock,
                                             Recording(log, clock, 0ms), Collect(log));
    EXPECT_EQ(outcome.started, 0);
    EXPECT_FALSE(outcome.stoppedEarly);
  }
}

// Abort while every slot is busy: the manager returns only after every started check has
// reported, and says the scan stopped early.
TEST(PortScanManagerTest, AbortWithEverySlotBusyEndsAfterTheBusyChecks) {
  CheckLog log;
  CRunFlag run(1);
  PortScanJob job{.target = "192.0.2.1", .maxThreads = 8, .spacing = 1ms};
  PortScanRun outcome;
  std::atomic<bool> returned{false};
  std::thread manager([&] {
    outcome = RunPortScanManager(run, job, Services(40), SystemClock(),
                                 Recording(log, SystemClock(), 0ms, true), Collect(log));
    returned = true;
  });
  for (int i = 0; i < 5000; ++i) {
    {
      std::lock_guard lock(log.mutex);
      if (log.running == 8) break;
    }
    std::this_thread::sleep_for(1ms);
  }
  {
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.running, 8);
  }
  auto stopped = std::chrono::steady_clock::now();
  run.store(0);
  manager.join();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, 500ms);
  EXPECT_TRUE(outcome.stoppedEarly);
  EXPECT_EQ(outcome.started, 8);
  EXPECT_EQ(log.results.size(), 8u);
  EXPECT_EQ(log.running, 0);
}

TEST(PortScanManagerTest, ChecksWithoutASocketReportNothing) {
  CSteppedClock clock;
  CRunFlag run(1);
  std::atomic<int> calls{0};
  std::vector<TcpCheckResult> results;
  PortScanRun outcome = RunPortScanManager(
      run, {.target = "x", .maxThreads = 3}, Services(5), clock,
      [&](const TcpCheckRequest&, const CRunFlag&) {
        ++calls;
        return std::optional<TcpCheckResult>();
      },
      [&](TcpCheckResult&& r) { results.push_back(r); });
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(outcome.started, 5);
  EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace hw
