// The cost of recording one ARP reply against a large profile, and of reading one answer.
#include <benchmark/benchmark.h>

#include "discovery/nodestatus.h"
#include "discovery/replyrecorder.h"
#include "sweepprofile.h"

namespace {

using hw::bench::AddressOf;
using hw::bench::FillProfile;
using hw::bench::MacOf;

// The reply of the last node, which a linear lookup finds last.
void BM_RecordKnownReply(benchmark::State& state) {
  hw::CDataTree store;
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  FillProfile(store, count);
  const std::string ip = AddressOf(count);
  const std::string mac = MacOf(count);
  for (auto _ : state) benchmark::DoNotOptimize(hw::RecordScanReply(store, ip, mac, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordKnownReply)->Arg(254)->Arg(65534)->Unit(benchmark::kMicrosecond);

// A DHCP node that moved, and back again: lookup, the log line and the address change.
void BM_RecordDhcpMove(benchmark::State& state) {
  hw::CDataTree store;
  FillProfile(store, 65534);
  hw::CItemNode* node = store.nodes.At(65533);
  node->dhcpAssigned = 1;
  const std::string mac(node->macAddress);
  const std::string addresses[2] = {"10.78.0.1", std::string(node->ipAddress)};
  int flip = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hw::RecordScanReply(store, addresses[flip ^= 1], mac, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordDhcpMove)->Unit(benchmark::kMicrosecond);

void BM_ParseNodeStatusAnswer(benchmark::State& state) {
  std::vector<uint8_t> answer(57 + 18 * 6 + 46, 0);
  answer[2] = 0x84;
  answer[7] = 1;
  answer[56] = 6;
  for (auto _ : state) {
    for (const hw::NameEntry& e : hw::ParseNodeStatusAnswer(answer.data(), answer.size()))
      benchmark::DoNotOptimize(hw::EntryName(e));
  }
}
BENCHMARK(BM_ParseNodeStatusAnswer);

}  // namespace

BENCHMARK_MAIN();
