// The watch thread and the workers' snapshots against the UI thread adding records.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/globaldata.h"
#include "model/datatree.h"
#include "net/notify.h"
#include "support/qtapp.h"

namespace hw {
namespace {

TEST(DataTreeThreads, WatchOperationsAndSnapshotsRunBesideAdditions) {
  test::App();
  CNotifyReceiver receiver;
  int offline = 0;
  receiver.SetHandler(UM_NODE_OFFLINE, [&](Notification&) { ++offline; });
  CGlobalDataStorage gds;
  CDataTree store;
  constexpr int kNodes = 300;

  std::atomic<bool> adding{true};
  size_t watchedSeen = 0;
  std::thread watch([&] {
    while (adding.load()) {
      store.ResetWatchState();
      for (int i = 0; i < 3; ++i) store.CountDownMisses();
      watchedSeen = store.SnapshotWatchedNodes().size();
      store.NewNodeAddresses();
      store.ServiceCopies();
    }
  });

  for (int i = 0; i < kNodes; ++i) {
    CItemNewNode found;
    CopyText(found.ipAddress, "10.77." + std::to_string(i / 200) + "." + std::to_string(i % 200));
    CItemNode* node = store.AdoptNewNode(found);
    // Changes of stored records go through the store, under the lock the workers read under.
    store.EditNode(node->recordId, [](CItemNode& live) { live.watchEnabled = 1; });
    store.AddNewNode(std::make_unique<CItemNewNode>(found));
    if (i % 50 == 0) {
      store.ReplaceServices({});
      store.LoadDefaultServices();
    }
    store.FindOrCreateWorkgroup(("G" + std::to_string(i % 7)).c_str());
    QCoreApplication::sendPostedEvents();
  }
  adding = false;
  watch.join();
  QCoreApplication::sendPostedEvents();

  EXPECT_EQ(store.nodes.Count(), kNodes);
  EXPECT_LE(watchedSeen, static_cast<size_t>(kNodes));
  EXPECT_EQ(store.SnapshotWatchedNodes().size(), static_cast<size_t>(kNodes));

  // One more watch cycle pair, now alone: every node goes down once (OFFLINE_CNT 2).
  offline = 0;
  store.ResetWatchState();
  store.CountDownMisses();
  store.CountDownMisses();
  store.CountDownMisses();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(offline, kNodes);
}

}  // namespace
}  // namespace hw
