#pragma once
// Runs a GoogleTest binary inside the network-namespace lab (tests/lab/lab).
//
// A lab test binary links hw_lab_fixture, is registered with hw_test(... OWN_MAIN LABEL lab)
// and has this main:
//
//   int main(int argc, char** argv) {
//     return hw::lab::RunLabTests(argc, argv, {.hosts = 8, .netbios = 2, .tcp = 2});
//   }
//
// As root it brings up a lab of its own (named after the binary, so suites can run in
// parallel; HW_LAB_TAG=x puts x before that name, so two checkouts can run one suite at once), runs itself again inside the scanner namespace, takes the lab down and returns
// the inner run's result. Without root every test is skipped. Inside, the tests read the host
// table with Hosts() and Scanner() and change the lab with LabCommand({"move", "3", ip}).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hw::lab {

struct LabOptions {
  int hosts = 8;
  int netbios = 0;  // hosts 1..netbios run a NetBIOS name service
  int tcp = 0;      // hosts 1..tcp: port 21 banner, 80 silent, 23 closed, 8080 filtered
  int mdns = 0;     // hosts 1..mdns answer multicast DNS as "labhost%02d.local"
  int dns = 0;      // hosts 1..dns have a PTR record in the DNS server of the last host
  int ipv6 = 0;      // hosts 1..ipv6 (and then the scanner) have IPv6, link-local
  int ula = 0;       // hosts 1..ula also hold fd77::<index+1>, the scanner fd77::1
  int echoDrop = 0;  // this host drops plain ICMPv6 echo requests; 0 none
  std::string segment = "10.77.0.0/24";
};

inline constexpr uint16_t kBannerPort = 21;
inline constexpr uint16_t kSilentPort = 80;
inline constexpr uint16_t kClosedPort = 23;
inline constexpr uint16_t kFilteredPort = 8080;
inline constexpr const char* kBannerText = "220 hostwarden lab service ready\r\n";
inline constexpr const char* kScannerInterface = "scan0";

struct LabHost {
  int index = 0;  // 0 is the scanner
  std::string ns;
  std::string ip;
  std::string mac;          // "02:48:57:4c:00:05"; hosts 3, 6, 9 of ten have registered blocks
  std::string netbiosName;  // empty when the host runs no name service
  std::string workgroup;
  bool tcp = false;
  std::string mdnsName;  // empty when the host does not answer multicast DNS
  std::string dnsName;   // empty when the host has no PTR record
  std::vector<std::string> ipv6;  // its IPv6 addresses as the kernel lists them
  std::array<uint8_t, 4> Address() const;
  std::array<uint8_t, 6> MacBytes() const;
};

int RunLabTests(int argc, char** argv, const LabOptions& options);

// Inside a lab run: the scanner and the test hosts (index 0 is the scanner), re-read after
// each LabCommand.
const std::vector<LabHost>& Hosts();
const LabHost& Scanner();
// Runs "lab --name <this lab> ARGS..."; returns its exit status.
int LabCommand(const std::vector<std::string>& args);

// The scanner's resolver configuration, which the lab's DNS server (if any) answers through.
std::string ScannerResolvConf();

// The host table as printed by "lab status".
std::vector<LabHost> ParseStatus(const std::string& text);

}  // namespace hw::lab
