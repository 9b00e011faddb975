// A long watch on the in-process network: thousands of cycles over a few hundred nodes while
// the UI side deletes, edits, re-addresses and re-adds nodes and moves DHCP hosts, with the
// watch switched off and on again two hundred times. Run under ASan and TSan as well.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HW_SANITIZED 1
// From the sanitizer runtime (its header does not ship with every compiler package).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "discovery/eventpump.h"
#include "discovery/fakenetwork.h"
#include "watch/watchmode.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Kind = WatchEvent::Kind;

#ifdef HW_SANITIZED
constexpr int kCyclesPerRun = 3;  // sanitized builds run several times slower
#else
constexpr int kCyclesPerRun = 10;
#endif
constexpr int kNodes = 256;
constexpr int kSwitches = 200;
constexpr int kAddresses = 1000;  // managed move among these
constexpr int kEditEvery = 8;     // one UI-side change per this many nodes sent to
constexpr int kMaxLag = 32;       // nodes the watch loop may run ahead of the UI thread

const uint8_t kScannerIp[4] = {10, 78, 0, 1};

std::string AddressOf(int n) { return "10.78." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250); }

// Virtual time, except that the loop may not finish a node while the UI thread has not yet
// handled the request of the node kMaxLag before it: the notifications stay few however fast
// the loop runs.
class CPacedClock : public IClock {
 public:
  TimePoint Now() const override { return virtual_.Now(); }
  bool WaitUntil(const CRunFlag& run, TimePoint deadline) override {
    if (deadline - Now() == 995ms) {
      std::unique_lock lock(mutex_);
      ++nodesEnded_;
      while (run.load() && nodesEnded_ - requestsSeen_ > kMaxLag) caughtUp_.wait_for(lock, 2ms);
    }
    return virtual_.WaitUntil(run, deadline);
  }
  // UI thread: a request's strip line was handled.
  void RequestSeen() {
    {
      std::lock_guard lock(mutex_);
      ++requestsSeen_;
    }
    caughtUp_.notify_all();
  }
  void Restart() {
    std::lock_guard lock(mutex_);
    nodesEnded_ = requestsSeen_ = 0;
  }

 private:
  CSteppedClock virtual_;
  std::mutex mutex_;
  std::condition_variable caughtUp_;
  int64_t nodesEnded_ = 0;
  int64_t requestsSeen_ = 0;
};

class CChecks {
 public:
  WatchCheck Check() {
    return [](const TcpCheckRequest& request, const CRunFlag&) -> std::optional<TcpCheckResult> {
      // Port 21 answers with a banner, 80 times out, 23 refuses, anything else cannot run.
      TcpCheckResult result{0, 0, {}, request.port, {}};
      if (request.port == 21) result = {1, 1, {}, request.port, "220 soak\r\n"};
      else if (request.port == 80) result.resultClass = 2;
      else if (request.port == 23) result.resultClass = 3;
      else return std::nullopt;
      TextToAddr(request.host, result.address.data());
      return result;
    };
  }
};

// Heap bytes in use. Resident size would mislead under ASan, whose quarantine holds freed
// blocks until it is full.
size_t HeapInUse() {
#ifdef HW_SANITIZED
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

int ThreadCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// One node the UI side looks after, tagged in its memo so that it can be told from nodes the
// watch adopted on its own.
struct Slot {
  std::string tag;
  MacBytes mac{};
  bool dhcp = false;
  bool silent = false;   // no host ever answers for it; never edited
  std::string hostAt;    // where its host answers; empty while it has none
};

class WatchSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    test::SelectFakeInterface(gds, "10.78.0.1", "255.255.0.0");
    Settings s = gds.GetSettings();
    s.idleTime = 1;
    s.offlineCnt = 2;
    gds.SetSettings(s);
    net.recordTraffic = false;
    SetFrameDevices(&net);
    SetOutputSink([this](const std::string& text) { logBytes += text.size(); });
    threads.SetCaptureBody(net.Capture());
    scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 5, .tailMs = 1,
                              .pacing = std::chrono::milliseconds(1)});
    watch.SetClock(clock);
    QObject::connect(&watch, &CWatchMode::Event, [this](const WatchEvent& e) { Observe(e); });
    QObject::connect(&watch, &CWatchMode::StripLine1, [this](const std::string& text) {
      if (text.ends_with(" ARP送信中")) {
        clock.RequestSeen();
        if (++requests % kEditEvery == 0 && watch.On()) Edit();
      } else if (text == "アイドル中 +") {
        ++cyclesEnded;
      }
    });
    for (int i = 0; i < kAddresses; ++i) spare.push_back(AddressOf(i));
    for (int i = 0; i < kNodes; ++i) {
      Slot slot{"slot " + std::to_string(i), {2, 0x48, 0x57, 0x4d, uint8_t(i >> 8), uint8_t(i)},
                i % 5 == 1, i % 8 == 0, {}};
      managed.push_back(slot);
      AddSlotNode(i, TakeAddress());
    }
  }
  void TearDown() override {
    watch.Stop();
    SetOutputSink({});
    SetFrameDevices(nullptr);
  }

  std::string TakeAddress() {
    std::string ip = spare.front();
    spare.pop_front();
    return ip;
  }
  // Creates slot i's node at ip and, unless it is silent, a host answering there.
  void AddSlotNode(int i, const std::string& ip) {
    Slot& slot = managed[i];
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = ip;
    node->macAddress = MacToText(slot.mac.data());
    node->memo = slot.tag;
    node->computerName = "SOAK" + std::to_string(i);
    node->watchEnabled = 1;
    node->dhcpAssigned = slot.dhcp;
    SetItems(*node, i);
    store.AddNode(std::move(node));
    if (slot.silent) return;
    slot.hostAt = ip;
    net.SetHost(ip, {slot.mac, {{"SOAK" + std::to_string(i)}}});
  }
  // A third of the nodes have one to three watch items, some of them disabled.
  void SetItems(CItemNode& node, int variant) {
    static const uint16_t kPorts[] = {21, 80, 23, 8080};
    const int count = variant % 3 == 0 ? 1 + variant / 3 % 3 : 0;
    node.ResizeWatchItems(count);
    for (int k = 0; k < count; ++k) {
      node.watchItems[k].port = kPorts[(variant + k) % 4];
      node.watchItems[k].enabled = static_cast<uint8_t>((variant + k) % 3 != 0);
    }
  }
  CItemNode* NodeOf(int i) const {
    for (CItemNode* node : store.nodes.Snapshot())
      if (managed[i].tag == node->memo) return node;
    return nullptr;
  }
  void MoveHost(int i, const std::string& to) {
    Slot& slot = managed[i];
    if (!slot.hostAt.empty()) {
      net.RemoveHost(slot.hostAt);
      spare.push_back(slot.hostAt);
    }
    slot.hostAt = to;
    if (!to.empty()) net.SetHost(to, {slot.mac, {{"SOAK"}}});
  }

  // One change from the UI side, as the operator (or the network) would make it.
  void Edit() {
    const int i = 1 + static_cast<int>((edits * 37) % (kNodes - 1));
    Slot& slot = managed[i];
    const int action = static_cast<int>(edits++ % 6);
    if (slot.silent) return;
    CItemNode* node = NodeOf(i);
    if (!node) {  // deleted earlier: added again at a fresh address
      AddSlotNode(i, TakeAddress());
      return;
    }
    // Records are added and removed on this thread only, so it reads them without the lock;
    // every change goes through the store's locked edits.
    const RecordId id = node->recordId;
    if (!node->watchEnabled) {  // unwatched earlier: watched again
      store.EditNode(id, [](CItemNode& n) { n.watchEnabled = 1; });
      return;
    }
    switch (action) {
      case 0:  // deleted, and its host leaves
        store.RemoveNodes({id});
        MoveHost(i, {});
        break;
      case 1:  // its watch items edited
        store.EditNode(id, [&](CItemNode& n) { SetItems(n, static_cast<int>(edits)); });
        break;
      case 2:  // its address corrected, host and all
      {
        const std::string to = TakeAddress();
        store.SetNodeAddress(id, to);
        MoveHost(i, to);
        break;
      }
      case 3:  // watched no more for a while
        store.EditNode(id, [](CItemNode& n) { n.watchEnabled = 0; });
        break;
      case 4:  // a DHCP host gets another lease and says so
        if (slot.dhcp && !slot.hostAt.empty()) {
          const std::string to = TakeAddress();
          MoveHost(i, to);
          net.Inject(test::FakeNetwork::ArpReplyFrame(slot.mac, to, test::kScannerMac.data(), kScannerIp));
        }
        break;
      default:
        store.EditNode(id, [&](CItemNode& n) {
          n.memo = slot.tag;
          n.computerName = "EDITED" + std::to_string(edits);
        });
        break;
    }
  }
  // Between runs: forget the nodes the watch adopted and the new-node list, as a scan would.
  void Tidy() {
    std::vector<RecordId> adopted;
    for (const CItemNode* node : store.nodes.Snapshot())
      if (node->memo.empty()) adopted.push_back(node->recordId);
    store.RemoveNodes(adopted);
    store.ClearNewNodes();
  }

  void Observe(const WatchEvent& e) {
    ++eventCount;
    if (!watch.On()) {
      eventsWhileOff.push_back(static_cast<int>(e.kind));
      return;
    }
    if (e.kind == Kind::Down) {
      ++downs[e.address];
      store.ReadLocked([&] {
        const CItemNode* node = store.nodes.FindByKey(e.address);
        if (!node || node->watchState != NodeState::Down) ++staleDowns;
      });
    }
  }

  CGlobalDataStorage gds;
  test::FakeNetwork net;
  CChecks checks;
  CPacedClock clock;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CWatchMode watch{store, threads, scan, checks.Check()};
  std::vector<Slot> managed;
  std::deque<std::string> spare;
  int64_t requests = 0;
  int64_t edits = 0;
  int cyclesEnded = 0;
  int64_t eventCount = 0;
  std::vector<int> eventsWhileOff;
  std::map<std::string, int> downs;
  int staleDowns = 0;
  size_t logBytes = 0;
};

TEST_F(WatchSoak, ThousandsOfCyclesWithEditsAndTwoHundredSwitchesLeaveNothingBehind) {
  int threadsAfterFirstRun = 0;  // sanitizer runtimes start threads of their own on first need
  std::vector<size_t> heap;
  int totalCycles = 0;
  for (int run = 0; run < kSwitches; ++run) {
    clock.Restart();
    cyclesEnded = 0;
    downs.clear();
    ASSERT_EQ(watch.Start(), 0) << "run " << run;
    // Without PumpUntil's sleeps: the loop waits for this thread at every few nodes.
    ASSERT_TRUE(test::WaitForEvents([&] { return cyclesEnded >= kCyclesPerRun; })) << "run " << run;
    watch.Stop();
    totalCycles += cyclesEnded;
    ASSERT_FALSE(threads.WatchExists()) << "run " << run;
    ASSERT_FALSE(threads.CaptureExists()) << "run " << run;
    // What the stopped run had posted is drained while watch mode is off.
    // The name queries the run started (one after the other, for the nodes it found) end.
    ASSERT_TRUE(test::WaitForEvents([&] { return !threads.NameQueryExists(); }, 20s)) << "run " << run;
    test::PumpUntil([] { return false; }, 1ms);
    store.ReadLocked([&] {
      for (CItemNode* node : store.nodes.Snapshot()) {
        ASSERT_EQ(node->watchState, NodeState::Unknown) << "run " << run;
        for (int32_t k = 0; k < node->watchItemCount; ++k) ASSERT_EQ(node->watchItems[k].state, ItemState::Unknown);
      }
    });
    // A node no host ever answers for is declared down once per run, in its second cycle.
    for (const Slot& slot : managed)
      if (slot.silent) {
        CItemNode* node = NodeOf(static_cast<int>(&slot - managed.data()));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(downs[std::string(node->ipAddress)], 1)
            << "run " << run << " " << node->ipAddress;
      }
    Tidy();
    heap.push_back(HeapInUse());
    if (run == 0) threadsAfterFirstRun = ThreadCount();
    ASSERT_EQ(ThreadCount(), threadsAfterFirstRun) << "run " << run;
  }
  EXPECT_TRUE(eventsWhileOff.empty()) << eventsWhileOff.size() << " events after the watch was off, first kind "
                                      << (eventsWhileOff.empty() ? -1 : eventsWhileOff.front());
  EXPECT_EQ(staleDowns, 0);
  EXPECT_GE(totalCycles, kSwitches * kCyclesPerRun);
  EXPECT_GE(edits, totalCycles * 5) << "the UI side kept changing nodes";
  EXPECT_LE(store.nodes.Count(), kNodes);
  // Memory flat: the second hundred runs need no more than the first (after a warm-up).
  const size_t first = *std::max_element(heap.begin() + 10, heap.begin() + kSwitches / 2);
  const size_t last = *std::max_element(heap.begin() + kSwitches / 2, heap.end());
  std::printf("%d cycles, %lld requests, %lld edits, %lld events; heap in use, most of runs 10-99 "
              "%zu kB, of runs 100-199 %zu kB (runs 10, 100, 199: %zu, %zu, %zu kB)\n",
              totalCycles, static_cast<long long>(requests), static_cast<long long>(edits),
              static_cast<long long>(eventCount), first / 1024, last / 1024, heap[10] / 1024,
              heap[100] / 1024, heap[199] / 1024);
  EXPECT_LE(last, first + 256 * 1024);
}

}  // namespace
}  // namespace hw
