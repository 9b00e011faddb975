// The maker table over the full registries of ieee-data: its load time and memory, and the
// cost of one lookup beside the node lookup by MAC that every ARP reply already makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "model/datatree.h"
#include "vendor/vendorregistry.h"
#include "vendor/vendortable.h"

namespace {

std::vector<std::string> RandomMacs(int count) {
  std::mt19937_64 random(7);
  std::vector<std::string> macs;
  for (int i = 0; i < count; ++i) {
    uint64_t m = random() & 0xFCFFFFFFFFFFull;  // globally administered unicast
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", int(m >> 40 & 255),
                  int(m >> 32 & 255), int(m >> 24 & 255), int(m >> 16 & 255), int(m >> 8 & 255),
                  int(m & 255));
    macs.push_back(text);
  }
  return macs;
}

void BM_LoadRegistries(benchmark::State& state) {
  size_t entries = 0, bytes = 0;
  for (auto _ : state) {
    hw::CVendorTable table = hw::CVendorTable::Load(hw::kVendorRegistryDirectory);
    entries = table.Size();
    bytes = table.MemoryBytes();
  }
  state.counters["assignments"] = static_cast<double>(entries);
  state.counters["table_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_LoadRegistries)->Unit(benchmark::kMillisecond);

void BM_MakerOfMac(benchmark::State& state) {
  const hw::CVendorTable table = hw::CVendorTable::Load(hw::kVendorRegistryDirectory);
  const std::vector<std::string> macs = RandomMacs(4096);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hw::MakerText(&table, macs[i++ & 4095]));
}
BENCHMARK(BM_MakerOfMac);

// The reference: finding a node by MAC in a profile of 1,000 nodes, as each reply does.
void BM_NodeByMac(benchmark::State& state) {
  hw::CDataTree store;
  const std::vector<std::string> macs = RandomMacs(4096);
  for (int n = 0; n < 1000; ++n) {
    auto node = std::make_unique<hw::CItemNode>();
    node->macAddress = macs[n];
    store.AddNode(std::move(node));
  }
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.nodes.FindByMac(macs[i++ & 4095].c_str()));
}
BENCHMARK(BM_NodeByMac);

}  // namespace

BENCHMARK_MAIN();
