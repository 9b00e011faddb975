// How long a worker takes to end after its stop while it sits in one of its pauses, on the
// real clock: the ARP sender's pacing and tail, the name query's pacing and its receiver's
// wait, and an idle minute as the watch loop will have. Each pause is far longer than the time
// measured, so a figure near zero means the stop, not the pause, ended it. Frames and datagrams
// go to the in-process fake network; the live name socket is never bound and sends nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "core/clock.h"
#include "discovery/arpsender.h"
#include "discovery/namequery.h"
#include "fakenetwork.h"
#include "support/workerrun.h"

namespace {

using namespace std::chrono_literals;
using hw::CRunFlag;

constexpr double kBudgetMs = 100.0;  // a stop should be felt within this

struct World {
  hw::test::FakeNetwork net;
  hw::CThreadManager threads;
  std::mutex mutex;
  std::condition_variable changed;
  bool sent = false;
  void NoteSent() {
    {
      std::lock_guard lock(mutex);
      sent = true;
    }
    changed.notify_all();
  }
  void AwaitSent() {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, 10s, [this] { return sent; });
  }
};

using Body = std::function<int32_t(World&, CRunFlag&)>;
using Ready = std::function<void(World&)>;

// Starts the worker, lets it settle into its pause, stops it and times its end.
void MeasureStop(benchmark::State& state, const Body& body, const Ready& ready, double pauseMs) {
  double total = 0;
  for (auto _ : state) {
    auto world = std::make_shared<World>();
    world->net.afterSend = [w = world.get()](int) { w->NoteSent(); };
    world->net.afterNameRequest = [w = world.get()](int) { w->NoteSent(); };
    hw::test::CWorkerRun worker([world, body](CRunFlag& run) { return body(*world, run); });
    ready(*world);
    std::this_thread::sleep_for(5ms);  // into the pause
    worker.Stop();
    if (!worker.EndsWithin(60s)) {
      state.SkipWithError("the worker did not end after its stop");
      return;
    }
    double seconds = std::chrono::duration<double>(worker.Latency()).count();
    state.SetIterationTime(seconds);
    total += seconds * 1000;
  }
  const double mean = total / static_cast<double>(state.iterations());
  state.counters["stop_ms"] = mean;
  state.counters["of_100ms"] = mean / kBudgetMs;
  state.counters["of_pause"] = mean / pauseMs;
}

hw::ArpSweepPlan Plan(uint32_t count, int32_t delayMs, int32_t tailMs) {
  hw::ArpSweepPlan plan;
  plan.device = "fake0";
  plan.base = 0x0A4D0000;
  plan.count = count;
  plan.delayMs = delayMs;
  plan.tailMs = tailMs;
  return plan;
}

void BM_StopArpSenderInItsPacing(benchmark::State& state) {
  MeasureStop(
      state,
      [](World& w, CRunFlag& run) { return hw::RunArpSender(run, Plan(254, 1000, 500), w.net); },
      [](World& w) { w.AwaitSent(); }, 1000);
}

void BM_StopArpSenderInItsTail(benchmark::State& state) {
  MeasureStop(
      state, [](World& w, CRunFlag& run) { return hw::RunArpSender(run, Plan(1, 15, 500), w.net); },
      [](World& w) { w.AwaitSent(); }, 500);
}

// The query asks nodes that never answer; its receiver waits up to a minute for each answer.
Body NameQuery(int pacingMs, int tailMs) {
  return [pacingMs, tailMs](World& w, CRunFlag& run) {
    hw::NameQueryOptions options{.openSocket = w.net.NameSockets(), .receiveTimeoutMs = 60000,
                                 .tailMs = tailMs, .pacing = std::chrono::milliseconds(pacingMs)};
    return hw::RunNameQuerySender(run, w.threads, [] {
      return std::vector<std::string>{"10.77.0.2", "10.77.0.3", "10.77.0.4"};
    }, options);
  };
}

void BM_StopNameQueryInItsPacing(benchmark::State& state) {
  MeasureStop(state, NameQuery(1000, 100), [](World& w) { w.net.AwaitBlockedReceive(10s); }, 1000);
}

// The requests are out and the tail is over: the sender waits for its receiver, which waits
// for an answer.
void BM_StopNameQueryEndingItsReceiver(benchmark::State& state) {
  MeasureStop(state, NameQuery(0, 0), [](World& w) { w.net.AwaitBlockedReceive(10s); }, 60000);
}

// The receiver on a live UDP socket, stopped as the sender stops it: the stop interrupts the
// socket.
void BM_StopReceiverOnTheLiveSocket(benchmark::State& state) {
  MeasureStop(
      state,
      [](World&, CRunFlag& run) {
        std::unique_ptr<hw::INameSocket> socket = hw::OpenUdpSocket();
        socket->SetReceiveTimeout(500);
        hw::CStopCallback interrupt(run, [&s = *socket] { s.Interrupt(); });
        return hw::RunNameQueryReceiver(run, *socket, {});
      },
      [](World&) {}, 500);
}

void BM_StopIdleMinute(benchmark::State& state) {
  MeasureStop(
      state, [](World&, CRunFlag& run) { return hw::SystemClock().WaitFor(run, 60s) ? 1 : 0; },
      [](World&) {}, 60000);
}

BENCHMARK(BM_StopArpSenderInItsPacing)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopArpSenderInItsTail)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopNameQueryInItsPacing)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopNameQueryEndingItsReceiver)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopReceiverOnTheLiveSocket)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopIdleMinute)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
