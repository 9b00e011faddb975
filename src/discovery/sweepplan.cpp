#include "discovery/sweepplan.h"

#include "net/addresstext.h"
#include "net/interfaces.h"

namespace hw {

SweepSetup PlanSweep(const std::optional<InterfacePair>& pair, int32_t arpDelay) {
  SweepSetup setup;
  if (!pair) {
    setup.refusal = "ネットワークインターフェースが選択されていません。";
    return setup;
  }
  std::optional<Segment> segment = SegmentOf(pair->deviceAddress, pair->deviceNetmask);
  if (!segment) {
    setup.refusal = "インターフェース " + pair->adapterName +
                    " にはIPv4アドレスがないため、スキャンできません。";
    return setup;
  }
  const std::string cidr = pair->deviceAddress + "/" + pair->deviceNetmask;
  if (segment->hostCount == 0 || segment->hostCount == 0xFFFFFFFFu) {
    setup.refusal = "セグメント " + cidr + " にはスキャンするホストがありません。";
    return setup;
  }
  if (segment->hostCount > kMaxSweepHosts) {
    setup.refusal = "セグメント " + cidr + " は大きすぎます (ホスト " +
                    std::to_string(segment->hostCount) +
                    " 件)。スキャンできるのは 65534 ホスト (/16) までです。";
    return setup;
  }
  setup.network = segment->network;
  setup.netmask = pair->deviceNetmask;
  ArpSweepPlan& plan = setup.plan;
  plan.device = pair->deviceName;
  plan.sourceMac = pair->mac;
  TextToAddr(pair->deviceAddress, plan.sourceAddress.data());
  plan.base = segment->base;
  plan.count = segment->hostCount;
  plan.delayMs = arpDelay;
  plan.ipv6.mac = pair->mac;
  plan.ipv6.sources = Ipv6AddressesOf(pair->deviceName);
  return setup;
}

}  // namespace hw
