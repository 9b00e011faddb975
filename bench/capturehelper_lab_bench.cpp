// The cost of the capture helper on the namespace lab: each ARP reply is read twice at once,
// by a capture handle of this process (the way frames were read before the helper) and through
// the helper, and the difference of the two arrival times is the latency the helper adds. Also
// the time one send request takes through the helper against a send on a handle of our own.
// Prints figures; asserts nothing about time. Needs root.
#include <gtest/gtest.h>
#include <pcap/pcap.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "labfixture.h"
#include "net/framedevice.h"
#include "net/frames.h"

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 2000;

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A reply's key: the round it answers (the host index) and how many came before from it.
using Arrivals = std::map<std::pair<uint32_t, int>, Clock::time_point>;

uint32_t ReplySender(const uint8_t* f, size_t length) {
  if (length < kArpFrameLength || f[12] != 0x08 || f[13] != 0x06 || f[21] != 2) return 0;
  return uint32_t(f[28]) << 24 | uint32_t(f[29]) << 16 | uint32_t(f[30]) << 8 | f[31];
}

void Note(Arrivals& arrivals, std::map<uint32_t, int>& counts, uint32_t sender, Clock::time_point at) {
  if (sender) arrivals[{sender, counts[sender]++}] = at;
}

// A handle of this process as the capture was opened before: immediate, non-blocking, "arp".
pcap_t* OpenDirect() {
  char errbuf[PCAP_ERRBUF_SIZE] = "";
  pcap_t* p = pcap_create(lab::kScannerInterface, errbuf);
  pcap_set_snaplen(p, 65536);
  pcap_set_timeout(p, 500);
  pcap_set_immediate_mode(p, 1);
  if (pcap_activate(p) < 0) return nullptr;
  pcap_setnonblock(p, 1, errbuf);
  bpf_program program{};
  pcap_compile(p, &program, "arp", 1, PCAP_NETMASK_UNKNOWN);
  pcap_setfilter(p, &program);
  pcap_freecode(&program);
  return p;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * v.size()))];
}

TEST(CaptureHelperBench, ReplyLatencyAndSendCost) {
  pcap_t* direct = OpenDirect();
  ASSERT_TRUE(direct);
  std::string error;
  std::unique_ptr<IFrameDevice> helper = FrameDevices().Open(lab::kScannerInterface, 0, error);
  std::unique_ptr<IFrameDevice> sender = FrameDevices().Open(lab::kScannerInterface, 0, error);
  ASSERT_TRUE(helper && sender) << error;

  std::atomic<bool> running{true};
  Arrivals viaHelper, viaDirect;
  std::thread helperReader([&] {
    std::map<uint32_t, int> counts;
    while (running) {
      const uint8_t* data;
      size_t length;
      if (helper->Next(&data, &length) == 1) Note(viaHelper, counts, ReplySender(data, length), Clock::now());
    }
  });
  std::thread directReader([&] {
    std::map<uint32_t, int> counts;
    pollfd p{pcap_get_selectable_fd(direct), POLLIN, 0};
    while (running) {
      pcap_pkthdr* header;
      const u_char* bytes;
      int r = pcap_next_ex(direct, &header, &bytes);
      if (r == 1) Note(viaDirect, counts, ReplySender(bytes, header->caplen), Clock::now());
      else if (r == 0) poll(&p, 1, 100);
    }
  });

  const auto& hosts = lab::Hosts();
  std::vector<double> helperSend, directSend;
  for (int i = 0; i < kRounds; ++i) {
    const lab::LabHost& h = hosts.at(1 + i % (hosts.size() - 1));
    ArpFrame f = BuildArpRequest(lab::Scanner().MacBytes(), lab::Scanner().Address(), h.Address());
    auto t0 = Clock::now();
    bool even = i % 2 == 0;
    if (even) ASSERT_EQ(sender->Send(f.data(), f.size()), 0) << sender->LastError();
    else ASSERT_EQ(pcap_sendpacket(direct, f.data(), int(f.size())), 0);
    (even ? helperSend : directSend).push_back(Us(Clock::now() - t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  running = false;
  helper->Wake();
  helperReader.join();
  directReader.join();
  pcap_close(direct);

  std::vector<double> added;
  for (const auto& [key, at] : viaHelper)
    if (auto d = viaDirect.find(key); d != viaDirect.end()) added.push_back(Us(at - d->second));
  std::printf("replies: %zu through the helper, %zu on our own handle, %zu matched\n", viaHelper.size(),
              viaDirect.size(), added.size());
  std::printf("added reply latency through the helper: median %.1f us, p99 %.1f us, max %.1f us\n",
              Percentile(added, 0.5), Percentile(added, 0.99), Percentile(added, 1.0));
  std::printf("one send: through the helper median %.1f us (p99 %.1f), own handle median %.1f us (p99 %.1f)\n",
              Percentile(helperSend, 0.5), Percentile(helperSend, 0.99), Percentile(directSend, 0.5),
              Percentile(directSend, 0.99));
  EXPECT_EQ(added.size(), viaDirect.size());
}

// A scan opens two devices (its capture and its sender), each now a helper process of its own.
TEST(CaptureHelperBench, OpenAndCloseCost) {
  constexpr int kOpens = 20;
  std::vector<double> helper, direct;
  for (int i = 0; i < kOpens; ++i) {
    auto t0 = Clock::now();
    std::string error;
    std::unique_ptr<IFrameDevice> device = FrameDevices().Open(lab::kScannerInterface, 0, error);
    ASSERT_TRUE(device) << error;
    auto t1 = Clock::now();
    device.reset();
    auto t2 = Clock::now();
    pcap_t* p = OpenDirect();
    ASSERT_TRUE(p);
    pcap_close(p);
    auto t3 = Clock::now();
    helper.push_back(Us(t2 - t0));
    direct.push_back(Us(t3 - t2));
    std::printf("open %.0f us, close %.0f us through the helper; open and close of our own handle %.0f us\n",
                Us(t1 - t0), Us(t2 - t1), Us(t3 - t2));
  }
  std::printf("open and close: through the helper median %.0f us, own handle median %.0f us\n",
              Percentile(helper, 0.5), Percentile(direct, 0.5));
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) { return hw::lab::RunLabTests(argc, argv, {.hosts = 8}); }
