// The name-query sender on a clock that jumps to each deadline: when the multicast datagrams
// leave beside the NetBIOS requests, and what the host names add to a run's time.
#include "discovery/namequery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>

#include "core/clock.h"
#include "fakenetwork.h"
#include "support/workerrun.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

// What a run uses and tells; its body owns it, so a run that overstays its test harms nothing.
struct QueryRun {
  CSteppedClock clock;
  test::FakeNetwork net;
  CThreadManager threads;
  std::atomic<int> steps{0};
  IClock::TimePoint endedAt{};
  bool stoppedEarly = true;
  // The NetBIOS requests and multicast datagrams out after each send, in sending order.
  std::vector<std::pair<size_t, size_t>> counts;
};

std::vector<std::string> Addresses(int count) {
  std::vector<std::string> addresses;
  for (int i = 0; i < count; ++i)
    addresses.push_back("10.77." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 2));
  return addresses;
}

// Asks count nodes for their names, with host names or without. (Which names arrive is the
// scan's tests' matter: here the clock leaves the receivers no time.)
std::shared_ptr<QueryRun> AskNames(int count, bool withHostNames) {
  auto run = std::make_shared<QueryRun>();
  const std::vector<std::string> addresses = Addresses(count);
  for (const std::string& address : addresses) run->net.hosts[address] = {.mdnsName = "h.local"};
  run->net.afterNameRequest = [r = run.get()](int) {
    r->counts.emplace_back(r->net.NameRequests().size(), r->net.MdnsRequests().size());
  };
  NameQueryOptions options{.openSocket = run->net.NameSockets(), .receiveTimeoutMs = 20};
  if (withHostNames) {
    options.openMdnsSocket = run->net.MdnsSockets();
    options.reverseLookup = std::make_shared<CReverseLookup>(run->net.Reverse());
  }
  options.clock = run->clock;
  options.reports.step = [r = run.get()] { ++r->steps; };
  options.reports.done = [r = run.get()](bool stoppedEarly, int32_t) {
    r->endedAt = r->clock.Now();
    r->stoppedEarly = stoppedEarly;
  };
  test::CWorkerRun worker([run, addresses, options](CRunFlag& flag) {
    return RunNameQuerySender(flag, run->threads, [&addresses] { return addresses; }, options);
  });
  EXPECT_TRUE(worker.EndsWithin(60s)) << count << " nodes";
  return run;
}

// Each multicast datagram leaves right after the NetBIOS request of its number, so the
// questions are all out while the NetBIOS requests have only begun.
TEST(NameQuerySender, SendsEachMulticastDatagramRightAfterTheNetbiosRequestOfItsNumber) {
  const int nodes = 500;
  const size_t datagrams = BuildReverseQueries(Addresses(nodes)).size();
  ASSERT_GE(datagrams, 2u);
  std::shared_ptr<QueryRun> run = AskNames(nodes, true);
  std::vector<std::pair<size_t, size_t>> expected;
  for (size_t i = 1; i <= size_t(nodes); ++i) {
    expected.emplace_back(i, std::min(i - 1, datagrams));
    if (i <= datagrams) expected.emplace_back(i, i);
  }
  EXPECT_EQ(run->counts, expected);
  EXPECT_EQ(run->steps, nodes) << "a step for each NetBIOS request";
  EXPECT_FALSE(run->stoppedEarly);
}

// Host names cost a run no time beyond the NetBIOS requests' pacing and tail, unless a run is
// so short that the multicast tail outlasts them.
TEST(NameQuerySender, HostNamesAddNoTimeToTheNetbiosRequests) {
  const NameQueryOptions defaults;
  struct Case {
    int nodes;
    std::chrono::milliseconds extra;  // what the host names add
  };
  for (const Case c : {Case{41, 0ms}, Case{3, 0ms}, Case{1, 250ms - 150ms}}) {
    std::shared_ptr<QueryRun> netbiosOnly = AskNames(c.nodes, false);
    std::shared_ptr<QueryRun> withHostNames = AskNames(c.nodes, true);
    const auto netbios = c.nodes * defaults.pacing + std::chrono::milliseconds(defaults.tailMs);
    EXPECT_EQ(netbiosOnly->endedAt.time_since_epoch(), netbios) << c.nodes;
    EXPECT_EQ(withHostNames->endedAt.time_since_epoch(), netbios + c.extra) << c.nodes;
  }
}

}  // namespace
}  // namespace hw
