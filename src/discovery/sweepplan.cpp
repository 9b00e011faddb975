#include "discovery/sweepplan.h"

#include "core/bilingual.h"
#include "net/addresstext.h"
#include "net/interfaces.h"

namespace hw {

SweepSetup PlanSweep(const std::optional<InterfacePair>& pair, int32_t arpDelay) {
  SweepSetup setup;
  auto refuse = [&setup](BilingualText why) {
    setup.refusal = std::move(why.shown);
    setup.refusalSource = std::move(why.source);
    return setup;
  };
  if (!pair)
    return refuse(Bilingual("SweepPlan", QT_TRANSLATE_NOOP("SweepPlan", "ネットワークインターフェースが選択されていません。")));
  std::optional<Segment> segment = SegmentOf(pair->deviceAddress, pair->deviceNetmask);
  if (!segment)
    return refuse(Bilingual(
        "SweepPlan", QT_TRANSLATE_NOOP("SweepPlan", "インターフェース %1 にはIPv4アドレスがないため、スキャンできません。"),
        pair->adapterName));
  const std::string cidr = pair->deviceAddress + "/" + pair->deviceNetmask;
  if (segment->hostCount == 0 || segment->hostCount == 0xFFFFFFFFu)
    return refuse(
        Bilingual("SweepPlan", QT_TRANSLATE_NOOP("SweepPlan", "セグメント %1 にはスキャンするホストがありません。"), cidr));
  if (segment->hostCount > kMaxSweepHosts)
    return refuse(Bilingual("SweepPlan",
                            QT_TRANSLATE_NOOP("SweepPlan", "セグメント %1 は大きすぎます (ホスト %2 件)。"
                                                           "スキャンできるのは 65534 ホスト (/16) までです。"),
                            cidr, segment->hostCount));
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
