// What the UI thread spends on the replies of a large sweep: recording each reply in the
// profile together with the node list and new-node list updates of the real Qt list models,
// painting a screenful of the node list over a large profile, and the UI thread's share of a
// sweep whose replies a worker posts: time spent delivering them and the longest stall.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "core/globaldata.h"
#include "discovery/replyrecorder.h"
#include "net/addresstext.h"
#include "core/uiqueue.h"
#include "net/frames.h"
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

using Clock = std::chrono::steady_clock;

// Times every event the UI thread delivers from its loop (nested deliveries count in the
// outermost one): their sum and the longest.
class CTimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_++ > 0) {
      bool handled = QApplication::notify(receiver, event);
      --depth_;
      return handled;
    }
    const Clock::time_point start = Clock::now();
    bool handled = QApplication::notify(receiver, event);
    const Clock::duration spent = Clock::now() - start;
    --depth_;
    busy += spent;
    longest = std::max(longest, spent);
    ++events;
    return handled;
  }
  void Reset() {
    busy = longest = {};
    events = 0;
  }
  Clock::duration busy{};
  Clock::duration longest{};
  int64_t events = 0;

 private:
  int depth_ = 0;
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A repeated sweep of the listed /16 as the scan runs it: a worker posts the 40,000 replies
// while the UI thread records each one. Reported time is the UI thread's time in events; the
// processor time the UI thread used over the sweep, waiting included, is ui_cpu_ms, which
// other load on the machine does not stretch.
void BM_SweepRepliesPostedByWorker(benchmark::State& state) {
  auto* app = static_cast<CTimedApplication*>(QCoreApplication::instance());
  ListedProfile profile;
  uint32_t recorded = 0;
  // What the scan's reply processor hands each reply to: a call posted to the UI thread, owned
  // by the scan, that records it.
  auto onReply = [&](const hw::ArpSender& reply) {
    hw::PostCall([&, reply] {
      hw::RecordScanReply(profile.store, hw::AddrToText(reply.address.data()),
                          hw::MacToText(reply.mac.data()), false);
      ++recorded;
    }, &profile);
  };
  QTimer tick;  // lets the loop look at the deadline while no reply comes
  tick.start(100);
  Clock::duration longest{};
  int64_t events = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    recorded = 0;
    app->Reset();
    const double cpuStart = ThreadCpuMs();
    std::thread worker([&onReply] {
      for (uint32_t i = 1; i <= kReplies; ++i) {
        hw::ArpSender reply;
        hw::TextToAddr(AddressOf(i), reply.address.data());
        hw::TextToMac(MacOf(i), reply.mac.data());
        onReply(reply);
      }
    });
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    while (recorded < kReplies && Clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    cpuMs += ThreadCpuMs() - cpuStart;
    worker.join();
    if (recorded < kReplies) {
      state.SkipWithError("the replies were not all delivered within two minutes");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(app->busy).count());
    longest = std::max(longest, app->longest);
    events += app->events;
  }
  state.counters["longest_stall_ms"] = std::chrono::duration<double, std::milli>(longest).count();
  const double sweeps = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["events_per_sweep"] = static_cast<double>(events) / sweeps;
  state.counters["ui_cpu_ms"] = cpuMs / sweeps;
  state.SetItemsProcessed(state.iterations() * kReplies);
}
BENCHMARK(BM_SweepRepliesPostedByWorker)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  CTimedApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
