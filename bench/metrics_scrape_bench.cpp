// One scrape of a sensor watching 10,000 nodes: the snapshot and text on the thread that owns
// the watch state, and the whole HTTP exchange over loopback; bytes of the answer.
#include <benchmark/benchmark.h>

#include "metrics/metricscollector.h"
#include "metrics/metricsserver.h"
#include "metricsscrape.h"
#include "support/qtapp.h"

namespace hw {
namespace {

constexpr int kNodes = 10000;

CDataTree& Store() {
  static CDataTree* store = [] {
    auto* s = new CDataTree;
    bench::AddWatchedNodes(*s, kNodes, true);
    return s;
  }();
  return *store;
}

void BM_CollectAndRender(benchmark::State& state) {
  CDataTree& store = Store();
  MetricsCounters counters;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = RenderMetrics(CollectMetrics(store, counters));
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_CollectAndRender)->Unit(benchmark::kMillisecond);

// The part that holds the store's lock.
void BM_Collect(benchmark::State& state) {
  CDataTree& store = Store();
  MetricsCounters counters;
  for (auto _ : state) benchmark::DoNotOptimize(CollectMetrics(store, counters));
}
BENCHMARK(BM_Collect)->Unit(benchmark::kMillisecond);

void BM_ScrapeOverHttp(benchmark::State& state) {
  test::App();
  CDataTree& store = Store();
  MetricsCounters counters;
  CMetricsServer server([&] { return RenderMetrics(CollectMetrics(store, counters)); });
  if (!server.Listen({QHostAddress::LocalHost, 0}).empty()) {
    state.SkipWithError("cannot listen on loopback");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = bench::Scrape(server.Port());
    if (bytes == 0) state.SkipWithError("the scrape failed");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScrapeOverHttp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hw

BENCHMARK_MAIN();
