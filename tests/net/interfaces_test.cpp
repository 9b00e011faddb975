#include "net/interfaces.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/if_packet.h>
#include <pcap/pcap.h>

#include "core/globaldata.h"
#include "core/result.h"

namespace hw {
namespace {

std::vector<CaptureDevice> Devices(std::initializer_list<const char*> names) {
  std::vector<CaptureDevice> d;
  for (const char* n : names) d.push_back({n, std::string("desc ") + n, "", ""});
  return d;
}

TEST(Pairing, DeviceForAdapterName) {
  struct Case {
    const char* adapter;
    std::vector<CaptureDevice> devices;
    int expected;
  } cases[] = {
      {"eth0", Devices({"veth0", "eth0"}), 1},
      {"eth0", Devices({"eth0", "veth0"}), 0},
      {"veth0", Devices({"eth0", "veth0"}), 1},
      {"enp3s0", Devices({"any", "\\Device\\NPF_enp3s0"}), 1},  // contained, no equal name
      {"eth0", Devices({"ETH0"}), -1},                           // case-sensitive
      {"eth0", Devices({}), -1},
      {"eth1", Devices({"eth0", "lo"}), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindCaptureDevice(c.adapter, c.devices), c.expected) << c.adapter;
}

TEST(Pairing, PairsFollowAdapterOrderWhateverTheDeviceOrder) {
  std::vector<Adapter> adapters = {{"eth0", {2, 0, 0, 0, 0, 1}, "10.0.0.5"},
                                   {"eth1", {2, 0, 0, 0, 0, 2}, ""}};
  std::vector<CaptureDevice> devices = {{"veth1", "", "", ""},
                                        {"eth1", "", "192.168.5.5", "255.255.255.0"},
                                        {"veth0", "", "", ""},
                                        {"eth0", "Ethernet 0", "10.0.0.5", "255.0.0.0"}};
  Pairing p = PairInterfaces(adapters, devices);
  ASSERT_EQ(p.unpaired, -1);
  ASSERT_EQ(p.pairs.size(), 2u);
  EXPECT_EQ(p.pairs[0].deviceName, "eth0");
  EXPECT_EQ(p.pairs[0].description, "Ethernet 0");
  EXPECT_EQ(p.pairs[0].adapterName, "eth0");
  EXPECT_EQ(p.pairs[0].mac, adapters[0].mac);
  EXPECT_EQ(p.pairs[0].adapterAddress, "10.0.0.5");
  EXPECT_EQ(p.pairs[0].deviceAddress, "10.0.0.5");
  EXPECT_EQ(p.pairs[0].deviceNetmask, "255.0.0.0");
  EXPECT_EQ(p.pairs[1].deviceName, "eth1");
  EXPECT_EQ(p.pairs[1].description, "eth1");  // no description: the name stands in
  EXPECT_EQ(p.pairs[1].deviceAddress, "192.168.5.5");
}

TEST(Install, FailuresAndTheEmptyTable) {
  struct Case {
    const char* name;
    std::vector<Adapter> adapters;
    std::vector<CaptureDevice> devices;
    int32_t result;
    std::string detail;
    size_t pairs;
    int selected;
  } cases[] = {
      {"paired", {{"eth0", {}, ""}}, Devices({"eth0"}), rc::Ok, "", 1, 0},
      {"second adapter unpaired", {{"eth0", {}, ""}, {"wlan0", {}, ""}}, Devices({"eth0"}),
       rc::NoCaptureDevice, "wlan0", 0, -1},
      {"no devices at all", {{"eth0", {}, ""}}, {}, rc::NoCaptureDevice, "eth0", 0, -1},
      {"no adapters", {}, Devices({"lo", "any"}), rc::Ok, "", 0, -1},
  };
  for (const Case& c : cases) {
    CGlobalDataStorage gds;
    EXPECT_EQ(InstallInterfaces(gds, c.adapters, c.devices), c.result) << c.name;
    EXPECT_EQ(gds.pairs.size(), c.pairs) << c.name;
    EXPECT_EQ(gds.SelectedIndex(), c.selected) << c.name;
    if (c.result != rc::Ok) {
      EXPECT_EQ(gds.GetLastResult().code, c.result) << c.name;
      EXPECT_EQ(gds.GetLastResult().detail, c.detail) << c.name;
    }
  }
}

// Address entries built in memory, in the order the library lists them.
struct Entries {
  sockaddr_ll link{};
  sockaddr_in v4{}, v4mask{};
  sockaddr_in6 v6{};
  std::vector<pcap_addr_t> list;
  Entries() {
    link.sll_family = AF_PACKET;
    v4.sin_family = v4mask.sin_family = AF_INET;
    inet_pton(AF_INET, "10.77.0.1", &v4.sin_addr);
    inet_pton(AF_INET, "255.255.255.0", &v4mask.sin_addr);
    v6.sin6_family = AF_INET6;
  }
  pcap_addr_t Entry(char kind) {
    switch (kind) {
      case 'l': return {nullptr, reinterpret_cast<sockaddr*>(&link), nullptr, nullptr, nullptr};
      case '4': return {nullptr, reinterpret_cast<sockaddr*>(&v4), reinterpret_cast<sockaddr*>(&v4mask), nullptr, nullptr};
      default: return {nullptr, reinterpret_cast<sockaddr*>(&v6), reinterpret_cast<sockaddr*>(&v6), nullptr, nullptr};
    }
  }
  pcap_addr_t* Chain(const std::string& kinds) {
    list.clear();
    for (char k : kinds) list.push_back(Entry(k));
    for (size_t i = 0; i + 1 < list.size(); ++i) list[i].next = &list[i + 1];
    return list.empty() ? nullptr : list.data();
  }
};

TEST(CaptureDeviceEntry, FirstIpEntryGivesAddressAndNetmask) {
  struct Case {
    const char* kinds;  // l link layer, 4 IPv4, 6 IPv6
    const char* address;
    const char* netmask;
  } cases[] = {
      {"l46", "10.77.0.1", "255.255.255.0"},
      {"4", "10.77.0.1", "255.255.255.0"},
      {"l64", "", ""},  // IPv6 first: no IPv4 fields
      {"l", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    Entries e;
    char name[] = "eth0";
    pcap_if_t dev{nullptr, name, nullptr, e.Chain(c.kinds), 0};
    CaptureDevice d = CaptureDeviceOf(dev);
    EXPECT_EQ(d.name, "eth0");
    EXPECT_EQ(d.address, c.address) << c.kinds;
    EXPECT_EQ(d.netmask, c.netmask) << c.kinds;
  }
}

}  // namespace
}  // namespace hw
