#pragma once
// Interface discovery: the capture library's devices, the system's adapters, and the pair
// table that joins each adapter to the device serving it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/interfacepair.h"

struct pcap_if;

namespace hw {

class CGlobalDataStorage;

// One entry of the capture library's device list.
struct CaptureDevice {
  std::string name;
  std::string description;  // empty when the library gives none
  std::string address;      // first IP address entry as dotted text, empty unless IPv4
  std::string netmask;      // its netmask, empty unless IPv4
};

// The entry as the system uses it. On Linux a device's address list starts with its link-layer
// entry, which other platforms' libraries do not list; the first IP entry is the one read.
CaptureDevice CaptureDeviceOf(const pcap_if& device);

// One Ethernet-like (ARP-speaking), non-loopback network interface of the system, up or down.
struct Adapter {
  std::string name;  // the interface name, its identifier
  std::array<uint8_t, 6> mac{};
  std::string address;  // first IPv4 address, empty when none
};

// Index of the device serving an adapter: the first whose name equals the adapter's, else
// the first whose name contains it (so "eth0" beside "veth0" still finds "eth0"); -1 if none.
int FindCaptureDevice(const std::string& adapterName, const std::vector<CaptureDevice>& devices);

struct Pairing {
  std::vector<InterfacePair> pairs;  // one per adapter, in adapter order
  int unpaired = -1;                 // index of the first adapter without a device, or -1
};
Pairing PairInterfaces(const std::vector<Adapter>& adapters,
                       const std::vector<CaptureDevice>& devices);

// The live lists. ListCaptureDevices returns false with the library's text in error.
bool ListCaptureDevices(std::vector<CaptureDevice>& devices, std::string& error);
std::vector<Adapter> ListAdapters();

// The IPv6 addresses of the named interface, link-local ones first; empty when it has none.
std::vector<std::array<uint8_t, 16>> Ipv6AddressesOf(const std::string& device);

// Fills the state's pair table from the lists and selects the first pair. An adapter without
// a device records rc::NoCaptureDevice with its description and leaves the table empty.
int32_t InstallInterfaces(CGlobalDataStorage& gds, const std::vector<Adapter>& adapters,
                          const std::vector<CaptureDevice>& devices);

// Both live lists, then InstallInterfaces; a failed device list records rc::FindAllDevsFailed
// with the library's text. No adapters at all is not a failure: the table is empty, nothing selected.
int32_t DiscoverInterfaces(CGlobalDataStorage& gds);

}  // namespace hw
