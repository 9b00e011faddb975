// The watch thread and the workers' snapshots against the UI thread adding records.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/globaldata.h"
#include "model/datatree.h"
#include "model/defaultservices.h"
#include "model/watchsnapshot.h"
#include "support/qtapp.h"

namespace hw {
namespace {

TEST(DataTreeThreads, WatchOperationsAndSnapshotsRunBesideAdditions) {
  test::App();
  CGlobalDataStorage gds;
  CDataTree store;
  constexpr int kNodes = 300;

  std::atomic<bool> adding{true};
  size_t watchedSeen = 0;
  std::thread watch([&] {
    while (adding.load()) {
      ResetWatchState(store);
      for (int i = 0; i < 3; ++i) CountDownMisses(store);
      watchedSeen = SnapshotWatchedNodes(store).size();
      store.NewNodeAddresses();
      store.ServiceCopies();
    }
  });

  for (int i = 0; i < kNodes; ++i) {
    CItemNewNode found;
    found.ipAddress = "10.77." + std::to_string(i / 200) + "." + std::to_string(i % 200);
    CItemNode* node = store.AdoptNewNode(found);
    // Changes of stored records go through the store, under the lock the workers read under.
    store.EditNode(node->recordId, [](CItemNode& live) { live.watchEnabled = 1; });
    store.AddNewNode(std::make_unique<CItemNewNode>(found));
    if (i % 50 == 0) {
      store.ReplaceServices({});
      store.AddServices(DefaultServiceRecords());
    }
    store.FindOrCreateWorkgroup(("G" + std::to_string(i % 7)).c_str());
    QCoreApplication::sendPostedEvents();
  }
  adding = false;
  watch.join();

  EXPECT_EQ(store.nodes.Count(), kNodes);
  EXPECT_LE(watchedSeen, static_cast<size_t>(kNodes));
  EXPECT_EQ(SnapshotWatchedNodes(store).size(), static_cast<size_t>(kNodes));

  // One more watch cycle pair, now alone: every node goes down once (OFFLINE_CNT 2).
  ResetWatchState(store);
  size_t offline = 0;
  for (int i = 0; i < 3; ++i) offline += CountDownMisses(store).size();
  EXPECT_EQ(offline, static_cast<size_t>(kNodes));
}

// The UI thread edits, moves and removes nodes while the watch thread copies them, counts down
// and writes replies back by address; every edit goes through the store, so nothing races and
// the index still answers as the walk does.
TEST(DataTreeThreads, EditsAndRemovalsRunBesideTheWatch) {
  test::App();
  CGlobalDataStorage gds;
  CDataTree store;
  auto address = [](int i) { return "10.77.1." + std::to_string(i % 40); };
  for (int i = 0; i < 40; ++i) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = address(i);
    node->watchEnabled = 1;
    store.AddNode(std::move(node));
  }

  std::atomic<bool> running{true};
  std::atomic<int> repliesApplied{0};
  std::atomic<int> rounds{0};
  std::thread watch([&] {
    for (int round = 0; running.load(); round = ++rounds) {
      for (const std::unique_ptr<CItemNode>& copy : SnapshotWatchedNodes(store)) {
        store.ReadNode(copy->recordId, [](const CItemNode& live) { (void)live.watchItemCount; });
        if (store.EditNode(std::string(copy->ipAddress), [round](CItemNode& live) {
              live.lastArpReply = round;
              live.watchState = NodeState::Up;
            }))
          ++repliesApplied;
      }
      CountDownMisses(store);
    }
  });

  std::vector<WatchItem> items(3);
  // At least a few watch rounds overlap the edits, however the threads are scheduled.
  for (int i = 0; i < 600 || (rounds.load() < 20 && i < 1000000); ++i) {
    std::vector<CItemNode*> nodes = store.nodes.Snapshot();
    CItemNode* node = nodes[i % nodes.size()];
    switch (i % 5) {
      case 0: store.SetNodeAddress(node->recordId, address(i * 7)); break;
      case 1: store.SetWatchItems(node->recordId, items); break;
      case 2: store.EditNode(node->recordId, [](CItemNode& n) { n.memo = "edited"; }); break;
      case 3: store.RemoveNodes({node->recordId}); break;
      default: {
        auto fresh = std::make_unique<CItemNode>();
        fresh->ipAddress = address(i);
        fresh->watchEnabled = 1;
        store.AddNode(std::move(fresh));
      }
    }
    QCoreApplication::sendPostedEvents();
  }
  running = false;
  watch.join();

  EXPECT_GE(rounds.load(), 20);
  EXPECT_GT(repliesApplied.load(), 0);
  std::vector<CItemNode*> nodes = store.nodes.Snapshot();
  for (CItemNode* node : nodes) {
    CItemNode* first = nullptr;
    for (CItemNode* n : nodes)
      if (std::string_view(n->ipAddress) == node->ipAddress) {
        first = n;
        break;
      }
    EXPECT_EQ(store.nodes.FindByKey(node->ipAddress), first) << node->ipAddress;
  }
}

}  // namespace
}  // namespace hw
