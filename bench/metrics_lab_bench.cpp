// Watch mode on the namespace lab with 10,000 watched nodes (the lab's hosts first, then
// addresses no host holds, none with a check): the loop's step from one node's request to the
// next against its 995 ms floor, without scrapes and with a scrape every second of the
// window's metrics; and each scrape's time and bytes. Prints figures; asserts nothing about time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <numeric>

#include "core/outputlog.h"
#include "discovery/eventpump.h"
#include "metrics/metricscollector.h"
#include "metrics/metricsserver.h"
#include "metricsscrape.h"
#include "watch/watchlab.h"
#include "watch/watchmode.h"

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHosts = 4;
constexpr int kNodes = 10000;
constexpr int kSteps = 15;
constexpr auto kAfterNode = std::chrono::milliseconds(995);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The system clock, noting on the loop's thread when each pause after a node's request begins.
class CStepClock : public IClock {
 public:
  TimePoint Now() const override { return SystemClock().Now(); }
  bool WaitUntil(const CRunFlag& run, TimePoint deadline) override {
    const TimePoint now = Now();
    if (deadline - now > kAfterNode - std::chrono::milliseconds(2) && deadline - now <= kAfterNode) {
      std::lock_guard lock(mutex_);
      starts_.push_back(now);
    }
    return SystemClock().WaitUntil(run, deadline);
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return starts_.size();
  }
  std::vector<TimePoint> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(starts_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<TimePoint> starts_;
};

class MetricsWatchBench : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InitialiseWatchLab(gds, dir, 300);
    SetOutputSink([](const std::string&) {});
    for (auto host = lab::Hosts().begin() + 1; host != lab::Hosts().end(); ++host)
      store.AddNode(test::WatchedNode(*host, {}));
    bench::AddWatchedNodes(store, kNodes - kHosts, false);
    watch.SetClock(clock);
    counter.Count(watch);
    counter.Count(scan);
    // Made once the application object exists, which the HTTP server connects to.
    server = std::make_unique<CMetricsServer>([this] { return RenderMetrics(CollectMetrics(store, counter.Counters())); });
  }
  void TearDown() override { SetOutputSink({}); }

  // The steps of one run of kSteps nodes; with scrapes, one a second meanwhile.
  std::vector<double> Run(bool scraping) {
    clock.Take();
    QTimer scraper;
    QObject::connect(&scraper, &QTimer::timeout, [&] {
      const auto start = Clock::now();
      bytes = bench::Scrape(server->Port());
      scrapeMs.push_back(Ms(Clock::now() - start));
    });
    EXPECT_EQ(watch.Start(), 0);
    if (scraping) scraper.start(1000);
    EXPECT_TRUE(test::WaitForEvents([&] { return clock.Count() > kSteps; }, std::chrono::seconds(kSteps * 10)));
    scraper.stop();
    watch.Stop();
    const std::vector<Clock::time_point> starts = clock.Take();
    std::vector<double> steps;
    for (size_t i = 1; i < starts.size() && steps.size() < kSteps; ++i) steps.push_back(Ms(starts[i] - starts[i - 1]));
    return steps;
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CStepClock clock;
  CWatchMode watch{store, threads, scan};
  CMetricsCounter counter;
  std::unique_ptr<CMetricsServer> server;
  std::vector<double> scrapeMs;
  size_t bytes = 0;
};

TEST_F(MetricsWatchBench, NodeStepsAgainstTheirFloorWithAndWithoutAScrapeEverySecond) {
  ASSERT_EQ(server->Listen({QHostAddress::LocalHost, 0}), "");
  const double floor = Ms(kAfterNode);
  auto report = [&](const char* name, const std::vector<double>& steps) {
    const double mean = std::accumulate(steps.begin(), steps.end(), 0.0) / static_cast<double>(steps.size());
    const double worst = *std::max_element(steps.begin(), steps.end());
    std::printf("%-26s %2zu steps  mean %7.1f ms  max %7.1f ms  ratio to the %.0f ms floor: mean %.4f  max %.4f\n",
                name, steps.size(), mean, worst, floor, mean / floor, worst / floor);
    return mean / floor;
  };
  std::printf("watched: %d nodes (%d lab hosts), no checks\n", kNodes, kHosts);
  const double without = report("without scrapes", Run(false));
  const double with = report("a scrape every second", Run(true));
  ASSERT_FALSE(scrapeMs.empty());
  std::sort(scrapeMs.begin(), scrapeMs.end());
  std::printf("scrapes during the watch: %zu, median %.1f ms, max %.1f ms, %zu bytes\n", scrapeMs.size(),
              scrapeMs[scrapeMs.size() / 2], scrapeMs.back(), bytes);
  std::printf("mean step with scrapes / without: %.4f\n", with / without);
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) { return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts}); }
