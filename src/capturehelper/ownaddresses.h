#pragma once
// The addresses an interface holds, as the kernel says: the only ones the helper sends from.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hw::helper {

struct OwnAddresses {
  std::array<uint8_t, 6> mac{};
  bool hasMac = false;
  std::vector<std::array<uint8_t, 4>> ipv4;
  std::vector<std::array<uint8_t, 16>> ipv6;
};

// The interface's hardware address, every IPv4 address on it (labels such as "eth0:1"
// included) and every IPv6 address; empty when the interface is gone.
OwnAddresses ReadOwnAddresses(const std::string& device);

}  // namespace hw::helper
