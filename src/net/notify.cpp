#include "net/notify.h"

#include <mutex>

#include "core/uiqueue.h"

namespace hw {
namespace {

std::mutex g_mutex;
CNotifyReceiver* g_receiver = nullptr;

}  // namespace

CNotifyReceiver::CNotifyReceiver() {
  std::lock_guard lock(g_mutex);
  g_receiver = this;
}

CNotifyReceiver::~CNotifyReceiver() {
  std::lock_guard lock(g_mutex);
  if (g_receiver == this) g_receiver = nullptr;
  DropPostedCalls(this);
}

void CNotifyReceiver::SetHandler(int id, Handler handler) {
  if (id < kFirstNotification || id > kLastNotification) return;
  handlers_[id - kFirstNotification] = std::move(handler);
}

bool CNotifyReceiver::Post(Notification n) {
  std::lock_guard lock(g_mutex);
  if (!g_receiver) return false;
  // In the one queue with the posted calls, so that both keep the order they were posted in;
  // pending notifications die with the receiver.
  CNotifyReceiver* receiver = g_receiver;
  PostCall([receiver, n = std::move(n)]() mutable { receiver->Dispatch(n); }, receiver);
  return true;
}

void CNotifyReceiver::Send(Notification n) {
  CNotifyReceiver* receiver;
  {
    std::lock_guard lock(g_mutex);
    receiver = g_receiver;
  }
  if (receiver) receiver->Dispatch(n);
}

bool CNotifyReceiver::Exists() {
  std::lock_guard lock(g_mutex);
  return g_receiver != nullptr;
}

void CNotifyReceiver::Dispatch(Notification& n) {
  if (n.id < kFirstNotification || n.id > kLastNotification) return;
  if (Handler& h = handlers_[n.id - kFirstNotification]) h(n);
}

}  // namespace hw
