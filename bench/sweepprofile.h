#pragma once
// A /16 profile for the reply benchmarks: node i at 10.77.0.0 + i with a MAC of its own.
#include <cstdio>
#include <memory>
#include <string>

#include "model/datatree.h"
#include "net/addresstext.h"

namespace hw::bench {

inline constexpr uint32_t kSweepBase = 0x0A4D0000;  // 10.77.0.0/16

inline std::string MacOf(uint32_t i) {
  char text[20];
  std::snprintf(text, sizeof text, "02:48:57:%02X:%02X:%02X", (i >> 16) & 255, (i >> 8) & 255, i & 255);
  return text;
}

inline std::string AddressOf(uint32_t i) { return HostToAddrText(kSweepBase + i); }

// Nodes 1..count; computerName, when given, is the code page 932 name each node gets.
inline void FillProfile(CDataTree& store, uint32_t count, const std::string& computerName = {}) {
  for (uint32_t i = 1; i <= count; ++i) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = AddressOf(i);
    node->macAddress = MacOf(i);
    if (!computerName.empty()) node->computerName = computerName + std::to_string(i);
    store.AddNode(std::move(node));
  }
}

}  // namespace hw::bench
