#include "net/notify.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/qtapp.h"

namespace hw {
namespace {

TEST(Notify, PostsFromWorkersArriveInOrderOnTheReceiverThread) {
  test::App();
  CNotifyReceiver receiver;
  std::vector<int> seen;
  std::thread::id handlerThread;
  receiver.SetHandler(UM_SCAN_ARP_REPLY, [&](Notification& n) {
    handlerThread = std::this_thread::get_id();
    seen.push_back(std::get<ArpReply>(n.payload).address[3]);
  });
  std::thread worker([] {
    for (int i = 0; i < 100; ++i) {
      ArpReply r;
      r.address = {10, 77, 0, uint8_t(i)};
      EXPECT_TRUE(CNotifyReceiver::Post({UM_SCAN_ARP_REPLY, r}));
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
  receiver.SetHandler(UM_PING_DONE, [&](Notification&) { ++first; });
  receiver.SetHandler(UM_PING_DONE, [&](Notification&) { ++second; });
  CNotifyReceiver::Post({UM_PING_DONE, {}});
  CNotifyReceiver::Post({UM_NAME_ANSWER, NameAnswer{"10.77.0.5", {}}});  // no handler
  CNotifyReceiver::Post({4242, {}});                                     // not a notification
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(Notify, WithoutReceiverPostFailsAndSendIsSynchronous) {
  test::App();
  EXPECT_FALSE(CNotifyReceiver::Post({UM_PING_DONE, {}}));
  CNotifyReceiver receiver;
  int handled = 0;
  receiver.SetHandler(UM_SCAN_ARP_REPLY, [&](Notification&) { ++handled; });
  CNotifyReceiver::Send({UM_SCAN_ARP_REPLY, ArpReply{}});
  EXPECT_EQ(handled, 1);
}

TEST(Notify, PendingNotificationsDieWithTheReceiver) {
  test::App();
  int handled = 0;
  {
    CNotifyReceiver receiver;
    receiver.SetHandler(UM_PING_DONE, [&](Notification&) { ++handled; });
    CNotifyReceiver::Post({UM_PING_DONE, {}});
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace hw
