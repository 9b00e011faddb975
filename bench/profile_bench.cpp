// Profile load and save with 10,000 nodes, and the MAC lookups the scan makes on every ARP reply
// over a /16 segment's worth of nodes.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>

#include "model/datatree.h"
#include "model/profilefiles.h"
#include "model/profilereader.h"
#include "model/profilewriter.h"

namespace {

std::string MacText(int i) {
  char mac[18];
  std::snprintf(mac, sizeof mac, "02:00:00:00:%02X:%02X", (i >> 8) & 0xFF, i & 0xFF);
  return mac;
}

void FillNodes(hw::CDataTree& store, int count) {
  for (int i = 0; i < count; ++i) {
    auto node = std::make_unique<hw::CItemNode>();
    node->ipAddress = "10.77." + std::to_string(i >> 8) + "." + std::to_string(i & 0xFF);
    node->macAddress = MacText(i);
    node->computerName = "PC" + std::to_string(i);
    node->workgroup = "GROUP" + std::to_string(i % 8);
    node->memo = "second floor, rack 4";
    node->ResizeWatchItems(3);
    node->watchItems[0].port = 22;
    node->watchItems[1].port = 80;
    node->watchItems[2].port = 3389;
    store.AddNode(std::move(node));
  }
}

void BM_SaveNodes10k(benchmark::State& state) {
  QTemporaryDir dir;
  hw::CDataTree store;
  hw::CProfileFiles files(store, dir.path().toStdString());
  FillNodes(store, 10000);
  for (auto _ : state) {
    if (files.SaveNodes() != 0) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(hw::ReadWholeFile(files.NodeFilePath())->size());
}
BENCHMARK(BM_SaveNodes10k)->Unit(benchmark::kMillisecond);

void BM_LoadNodes10k(benchmark::State& state) {
  QTemporaryDir dir;
  {
    hw::CDataTree source;
    hw::CProfileFiles sourceFiles(source, dir.path().toStdString());
    FillNodes(source, 10000);
    sourceFiles.SaveNodes();
  }
  for (auto _ : state) {
    hw::CDataTree store;
    hw::CProfileFiles files(store, dir.path().toStdString());
    files.LoadNodes();
    if (store.nodes.Count() != 10000) state.SkipWithError("load lost nodes");
  }
}
BENCHMARK(BM_LoadNodes10k)->Unit(benchmark::kMillisecond);

// A /16 segment's worth of nodes, built once for the lookup benchmarks.
const hw::CNodeTree& FullSegment() {
  static hw::CDataTree* store = [] {
    auto* s = new hw::CDataTree;
    FillNodes(*s, 65534);
    return s;
  }();
  return store->nodes;
}

// The last node's MAC: the first match is at the end, as for the newest node of a sweep.
void BM_FindByMac65534(benchmark::State& state) {
  const hw::CNodeTree& nodes = FullSegment();
  std::string last = MacText(65533);
  for (auto _ : state) benchmark::DoNotOptimize(nodes.FindByMac(last.c_str()));
}
BENCHMARK(BM_FindByMac65534)->Unit(benchmark::kMicrosecond);

// What the scan does for one ARP reply of a known node: CountByMac, CollectByMac, FindByKey.
void BM_ArpReplyLookups65534(benchmark::State& state) {
  const hw::CNodeTree& nodes = FullSegment();
  std::string mac = MacText(32767);
  for (auto _ : state) {
    benchmark::DoNotOptimize(nodes.CountByMac(mac.c_str()));
    benchmark::DoNotOptimize(nodes.CollectByMac(mac.c_str()));
    benchmark::DoNotOptimize(nodes.FindByKey("10.77.127.255"));
  }
}
BENCHMARK(BM_ArpReplyLookups65534)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
