#include "net/notify.h"

#include <QCoreApplication>
#include <mutex>


namespace hw {
namespace {

const QEvent::Type kNotifyEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class CNotifyEvent : public QEvent {
 public:
  explicit CNotifyEvent(Notification n) : QEvent(kNotifyEventType), notification(std::move(n)) {}
  Notification notification;
};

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
}

void CNotifyReceiver::SetHandler(int id, Handler handler) {
  if (id < kFirstNotification || id > kLastNotification) return;
  handlers_[id - kFirstNotification] = std::move(handler);
}

bool CNotifyReceiver::Post(Notification n) {
  std::lock_guard lock(g_mutex);
  if (!g_receiver) return false;
  // postEvent is thread-safe and takes ownership; pending events die with the receiver.
  QCoreApplication::postEvent(g_receiver, new CNotifyEvent(std::move(n)));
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

bool CNotifyReceiver::event(QEvent* e) {
  // Pairs with the lock held while posting: Qt's own queue locking is invisible to the
  // thread sanitizer, this makes the hand-over of the event visible to it.
  { std::lock_guard lock(g_mutex); }
  if (e->type() != kNotifyEventType) return QObject::event(e);
  Dispatch(static_cast<CNotifyEvent*>(e)->notification);
  return true;
}

void CNotifyReceiver::Dispatch(Notification& n) {
  if (n.id < kFirstNotification || n.id > kLastNotification) return;
  if (Handler& h = handlers_[n.id - kFirstNotification]) h(n);
}

}  // namespace hw
