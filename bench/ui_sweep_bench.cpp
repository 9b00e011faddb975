// What the UI thread spends on the replies of a large sweep: recording each reply in the
// profile together with the node list and new-node list updates of the real Qt list models,
// and painting a screenful of the node list over a large profile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <memory>

#include "core/globaldata.h"
#include "discovery/replyrecorder.h"
#include "sweepprofile.h"
#include "ui/nodelistview.h"
#include "ui/outputview.h"

namespace {

using hw::bench::AddressOf;
using hw::bench::FillProfile;
using hw::bench::MacOf;

constexpr uint32_t kReplies = 40000;
const std::string kName = "\x83\x65\x83\x58\x83\x67";  // テスト in code page 932

// The views the replies update, following the store's announcements.
struct Views {
  explicit Views(hw::CDataTree& store) : nodeList(store, nullptr), newNodeList(store, nullptr) {}
  hw::ui::CNodeListView nodeList;
  hw::ui::CNewNodeListView newNodeList;
};

// A /16 profile of 65,534 nodes, every one listed in the node list.
struct ListedProfile {
  ListedProfile() {
    FillProfile(store, 65534, kName);
    QCoreApplication::processEvents();
  }
  hw::CGlobalDataStorage gds;
  hw::CDataTree store;
  Views views{store};
};

// A repeated sweep of a /16 whose 65,534 nodes are all known and listed: 40,000 answer.
void BM_SweepKnownReplies(benchmark::State& state) {
  ListedProfile profile;
  hw::CDataTree& store = profile.store;
  for (auto _ : state) {
    for (uint32_t i = 1; i <= kReplies; ++i)
      hw::RecordScanReply(store, AddressOf(i), MacOf(i), false);
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * kReplies);
}
BENCHMARK(BM_SweepKnownReplies)->Unit(benchmark::kMillisecond);

// The first sweep of a /16 into an empty profile: 40,000 new nodes, each listed twice.
void BM_SweepNewReplies(benchmark::State& state) {
  hw::CGlobalDataStorage gds;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<hw::CDataTree>();
    auto views = std::make_unique<Views>(*store);
    state.ResumeTiming();
    for (uint32_t i = 1; i <= kReplies; ++i)
      hw::RecordScanReply(*store, AddressOf(i), MacOf(i), false);
    QCoreApplication::processEvents();
    state.PauseTiming();
    views.reset();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kReplies);
}
BENCHMARK(BM_SweepNewReplies)->Unit(benchmark::kMillisecond);

// One paint of the visible rows of the node list over 65,534 nodes (cell texts converted).
void BM_PaintNodeList(benchmark::State& state) {
  ListedProfile profile;
  hw::ui::CNodeListView& list = profile.views.nodeList;
  list.resize(480, 800);
  list.show();
  QCoreApplication::processEvents();
  for (auto _ : state) benchmark::DoNotOptimize(list.grab());
}
BENCHMARK(BM_PaintNodeList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
