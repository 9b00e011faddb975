#pragma once
// What a sweep of the selected interface covers, or why it cannot run.
#include <optional>
#include <string>

#include "core/interfacepair.h"
#include "discovery/arpsender.h"

namespace hw {

// A /16 takes about 16 minutes at the default pacing and fills the 16-bit progress range;
// anything larger (a /8 would take three days) is refused instead of swept.
inline constexpr uint32_t kMaxSweepHosts = 65534;

struct SweepSetup {
  ArpSweepPlan plan;
  std::string network;  // dotted network address, key of the segment record
  std::string netmask;
  std::string refusal;  // not empty: nothing may be swept, and this says why (UTF-8, translated)
  std::string refusalSource;  // the same in Japanese, for the console's results
};

SweepSetup PlanSweep(const std::optional<InterfacePair>& pair, int32_t arpDelay);

}  // namespace hw
