#include "net/notify.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/uiqueue.h"
#include "discovery/eventpump.h"
#include "support/qtapp.h"

namespace hw {
namespace {

TEST(Notify, PostsFromWorkersArriveInOrderOnTheReceiverThread) {
  test::App();
  CNotifyReceiver receiver;
  std::vector<int> seen;
  std::thread::id handlerThread;
  receiver.SetHandler(UM_WATCH_ARP_REPLY, [&](Notification& n) {
    handlerThread = std::this_thread::get_id();
    seen.push_back(std::get<ArpReply>(n.payload).address[3]);
  });
  std::thread worker([] {
    for (int i = 0; i < 100; ++i) {
      ArpReply r;
      r.address = {10, 77, 0, uint8_t(i)};
      EXPECT_TRUE(CNotifyReceiver::Post({UM_WATCH_ARP_REPLY, r}));
    }
  });
  worker.join();
  EXPECT_TRUE(seen.empty()) << "handled on the worker";
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

TEST(Notify, EachValueHasOneHandlerAndUnhandledOnesAreDropped) {
  test::App();
  CNotifyReceiver receiver;
  int first = 0, second = 0;
  receiver.SetHandler(UM_WATCH_CYCLE_DONE, [&](Notification&) { ++first; });
  receiver.SetHandler(UM_WATCH_CYCLE_DONE, [&](Notification&) { ++second; });
  CNotifyReceiver::Post({UM_WATCH_CYCLE_DONE, {}});
  CNotifyReceiver::Post({UM_NODE_OFFLINE, TextPayload{"10.77.0.5"}});  // no handler
  CNotifyReceiver::Post({4242, {}});                                     // not a notification
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(Notify, WithoutReceiverPostFailsAndSendIsSynchronous) {
  test::App();
  EXPECT_FALSE(CNotifyReceiver::Post({UM_WATCH_CYCLE_DONE, {}}));
  CNotifyReceiver receiver;
  int handled = 0;
  receiver.SetHandler(UM_WATCH_ARP_REPLY, [&](Notification&) { ++handled; });
  CNotifyReceiver::Send({UM_WATCH_ARP_REPLY, ArpReply{}});
  EXPECT_EQ(handled, 1);
}

TEST(Notify, PendingNotificationsDieWithTheReceiver) {
  test::App();
  int handled = 0;
  {
    CNotifyReceiver receiver;
    receiver.SetHandler(UM_WATCH_CYCLE_DONE, [&](Notification&) { ++handled; });
    CNotifyReceiver::Post({UM_WATCH_CYCLE_DONE, {}});
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(handled, 0);
}

// Workers post notifications and calls in turn while the UI thread drains: each arrives once,
// on the UI thread, in the order its worker posted it whatever its kind.
TEST(Notify, ManyWorkersPostingNotificationsAndCallsKeepEachOnesOrder) {
  test::App();
  CNotifyReceiver receiver;
  constexpr int kWorkers = 4;
  constexpr int kEach = 3000;
  const std::thread::id ui = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kWorkers);
  int received = 0;
  bool offThread = false;
  auto record = [&](int worker, int i) {
    seen[worker].push_back(i);
    ++received;
    offThread |= std::this_thread::get_id() != ui;
  };
  receiver.SetHandler(UM_WATCH_ARP_REPLY, [&](Notification& n) {
    const auto& a = std::get<ArpReply>(n.payload).address;
    record(a[0], a[2] * 256 + a[3]);
  });
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&record, w] {
      for (int i = 0; i < kEach; ++i) {
        if (i % 2) {
          ArpReply r;
          r.address = {uint8_t(w), 0, uint8_t(i >> 8), uint8_t(i & 255)};
          CNotifyReceiver::Post({UM_WATCH_ARP_REPLY, r});
        } else {
          PostCall([&record, w, i] { record(w, i); });
        }
      }
    });
  }
  const bool all = test::PumpUntil([&] { return received >= kWorkers * kEach; });
  for (std::thread& t : workers) t.join();
  ASSERT_TRUE(all) << received << " of " << kWorkers * kEach << " arrived";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(received, kWorkers * kEach) << "some arrived twice";
  std::vector<int> expected(kEach);
  for (int i = 0; i < kEach; ++i) expected[i] = i;
  for (int w = 0; w < kWorkers; ++w) EXPECT_EQ(seen[w], expected) << "worker " << w;
  EXPECT_FALSE(offThread);
}

}  // namespace
}  // namespace hw
