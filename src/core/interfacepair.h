#pragma once
// One network interface as the system offers it: an adapter of the operating system paired
// with the capture device that serves it.
#include <array>
#include <cstdint>
#include <string>

namespace hw {

struct InterfacePair {
  std::string deviceName;         // capture device name, passed to the capture library
  std::string description;        // capture device description (or the name)
  std::string adapterName;        // adapter identifier, stored as SELNIC
  std::array<uint8_t, 6> mac{};   // adapter hardware address
  std::string adapterAddress;     // adapter's first IPv4 address text, empty when none
  std::string deviceAddress;      // capture device's first address as dotted text, empty unless IPv4
  std::string deviceNetmask;      // its netmask as dotted text, empty unless IPv4
};

}  // namespace hw
