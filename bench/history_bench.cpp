// The event history's costs: recording one event (what the UI thread pays), committing one
// event alone or in a batch (what the writer's thread pays), and listing one node's events out
// of a million rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "history/historydatabase.h"
#include "history/historywriter.h"

namespace hw {
namespace {

constexpr int kRows = 1000000;
constexpr int kNodes = 1000;

std::string Mac(int i) {
  char text[18];
  std::snprintf(text, sizeof text, "02:48:57:4C:%02X:%02X", (i >> 8) & 0xFF, i & 0xFF);
  return text;
}
HistoryEvent Row(int i) {
  return {1700000000000LL + i * 1000LL, i % 2 ? HistoryEvent::Kind::Down : HistoryEvent::Kind::Up,
          "10.77." + std::to_string((i % kNodes) / 250) + "." + std::to_string(i % 250 + 1), Mac(i % kNodes), ""};
}

// Record as the UI thread calls it: a queue push under the writer's lock.
void BM_RecordOneEvent(benchmark::State& state) {
  QTemporaryDir dir;
  CHistoryWriter writer(dir.filePath("history.db").toStdString(), 365);
  int i = 0;
  for (auto _ : state) writer.Record(Row(i++));
}
BENCHMARK(BM_RecordOneEvent);

// One transaction holding state.range(0) events, per event.
void BM_CommitPerEvent(benchmark::State& state) {
  QTemporaryDir dir;
  CHistoryDatabase db(dir.filePath("history.db").toStdString());
  if (!db.Open().empty()) return state.SkipWithError("open failed");
  std::vector<HistoryEvent> batch;
  for (int i = 0; i < state.range(0); ++i) batch.push_back(Row(i));
  for (auto _ : state)
    if (!db.Append(batch).empty()) return state.SkipWithError("append failed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommitPerEvent)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

class MillionRows : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    if (db) return;
    db = std::make_unique<CHistoryDatabase>(dir.filePath("history.db").toStdString());
    db->Open();
    std::vector<HistoryEvent> batch;
    for (int i = 0; i < kRows; ++i) {
      batch.push_back(Row(i));
      if (batch.size() == 10000) {
        db->Append(batch);
        batch.clear();
      }
    }
  }
  QTemporaryDir dir;
  std::unique_ptr<CHistoryDatabase> db;
};

// One node's thousand events out of a million rows (what hostwarden-cli history --node reads).
BENCHMARK_DEFINE_F(MillionRows, ListOneNode)(benchmark::State& state) {
  std::vector<HistoryEvent> events;
  int node = 0;
  for (auto _ : state) {
    db->Read({.mac = Mac(node++ % kNodes)}, events);
    if (events.size() != size_t(kRows / kNodes)) return state.SkipWithError("wrong count");
  }
}
BENCHMARK_REGISTER_F(MillionRows, ListOneNode)->Unit(benchmark::kMillisecond);

// The newest 1000 of all rows, as the history tab lists them with no node selected.
BENCHMARK_DEFINE_F(MillionRows, ListNewestThousand)(benchmark::State& state) {
  std::vector<HistoryEvent> events;
  for (auto _ : state) db->Read({.newestFirst = true, .limit = 1000}, events);
}
BENCHMARK_REGISTER_F(MillionRows, ListNewestThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
