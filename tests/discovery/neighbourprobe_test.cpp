#include "discovery/neighbourprobe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/result.h"

namespace hw {
namespace {

const MacBytes kMac{2, 0x48, 0x57, 0x4c, 0, 0};

Ipv6Bytes Address(const char* text) {
  Ipv6Bytes a{};
  inet_pton(AF_INET6, text, a.data());
  return a;
}

// Keeps what is sent; onSend runs after each frame (the n-th, 1-based) as the wire would answer.
class RecordingDevice : public IFrameDevice {
 public:
  int Next(const uint8_t**, size_t*) override { return 0; }
  int Send(const uint8_t* data, size_t length) override {
    if (static_cast<int>(sent.size()) + 1 == failAt) return -1;
    sent.emplace_back(data, data + length);
    if (onSend) onSend(static_cast<int>(sent.size()));
    return 0;
  }
  std::string LastError() const override { return "fake: send failed"; }
  std::vector<std::vector<uint8_t>> sent;
  std::function<void(int)> onSend;
  int failAt = 0;
};

struct ProbeRun {
  ProbeRun() {
    plan.mac = kMac;
    plan.sources = {Address("fe80::48:57ff:fe4c:0"), Address("fd77::1")};
    plan.book = std::make_shared<CNeighbourBook>();
  }
  // As the sweep does, with `between` for the ARP requests that go out in between.
  int32_t Run(std::chrono::milliseconds between = {}) {
    const IClock::TimePoint sent = clock.Now();
    const int32_t result = SendNeighbourProbes(plan, device);
    clock.Advance(between);
    return result != 0 ? result : SolicitNeighbours(run, plan, device, clock, sent);
  }
  NeighbourProbePlan plan;
  RecordingDevice device;
  CSteppedClock clock;
  RunFlag run{1};
};

TEST(NeighbourProbe, ProbesFromEveryOwnAddressThenSolicitsWhatWasHeard) {
  ProbeRun probe;
  // Answers come in after the probes, before the pause ends; one of them is the scanner's own.
  probe.device.onSend = [&probe](int n) {
    if (n != 4) return;
    for (const char* heard : {"fe80::5", "fd77::5", "fd77::1", "fe80::5"})
      probe.plan.book->Add({Address(heard), {2, 0x48, 0x57, 0x4c, 0, 5}});
  };
  EXPECT_EQ(probe.Run(), 0);
  const Ipv6Bytes& ll = probe.plan.sources[0];
  const std::vector<std::vector<uint8_t>> expected = {
      BuildAllNodesEcho(kMac, ll),
      BuildAllNodesInvalidOption(kMac, ll),
      BuildAllNodesEcho(kMac, probe.plan.sources[1]),
      BuildAllNodesInvalidOption(kMac, probe.plan.sources[1]),
      BuildNeighbourSolicitation(kMac, ll, Address("fe80::5")),
      BuildNeighbourSolicitation(kMac, ll, Address("fd77::5")),
  };
  ASSERT_EQ(probe.device.sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(probe.device.sent[i], expected[i]) << "frame " << i;
  EXPECT_EQ(probe.clock.Now().time_since_epoch(), std::chrono::milliseconds(probe.plan.listenMs));
}

TEST(NeighbourProbe, ThePauseCountsFromTheProbesSoTheRequestsInBetweenShortenIt) {
  for (const int between : {300, 3000}) {
    ProbeRun probe;
    EXPECT_EQ(probe.Run(std::chrono::milliseconds(between)), 0);
    EXPECT_EQ(probe.clock.Now().time_since_epoch(),
              std::chrono::milliseconds(std::max(between, probe.plan.listenMs)))
        << between << " ms of requests";
  }
}

TEST(NeighbourProbe, AStopOrAFailedSendEndsTheStage) {
  struct Case {
    const char* what;
    bool stopped;
    int failAt;
    size_t sent;
    int32_t result;
  } cases[] = {
      {"stopped before the pause ends", true, 0, 4, 0},
      {"a probe does not go out", false, 3, 2, rc::SenderSendFailed},
      {"a solicitation does not go out", false, 5, 4, rc::SenderSendFailed},
  };
  for (const Case& c : cases) {
    ProbeRun probe;
    probe.plan.book->Add({Address("fe80::5"), {2, 0x48, 0x57, 0x4c, 0, 5}});
    probe.device.failAt = c.failAt;
    if (c.stopped) probe.run.store(0);
    EXPECT_EQ(probe.Run(), c.result) << c.what;
    EXPECT_EQ(probe.device.sent.size(), c.sent) << c.what;
  }
}

TEST(NeighbourBook, KeepsEachPairOnceAndIsBounded) {
  CNeighbourBook book;
  const Ipv6Neighbour a{Address("fe80::5"), {2, 0, 0, 0, 0, 5}};
  const Ipv6Neighbour sameAddressOtherMac{Address("fe80::5"), {2, 0, 0, 0, 0, 6}};
  EXPECT_TRUE(book.Add(a));
  EXPECT_FALSE(book.Add(a));
  EXPECT_TRUE(book.Add(sameAddressOtherMac));
  EXPECT_EQ(book.Addresses(), std::vector<Ipv6Bytes>{a.address});
  for (size_t i = 0; i < CNeighbourBook::kMaxEntries; ++i) {
    Ipv6Neighbour n = a;
    n.address[14] = static_cast<uint8_t>(i >> 8);
    n.address[15] = static_cast<uint8_t>(i);
    n.address[13] = 1;
    book.Add(n);
  }
  EXPECT_EQ(book.Addresses().size(), CNeighbourBook::kMaxEntries - 1);
}

}  // namespace
}  // namespace hw
