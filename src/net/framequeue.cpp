#include "net/framequeue.h"

namespace hw {

bool CFrameQueue::Post(QueueMessage m) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    messages_.push_back(std::move(m));
  }
  ready_.notify_one();
  return true;
}

bool CFrameQueue::PostFrame(const uint8_t* data, size_t length) {
  QueueMessage m;
  m.kind = QueueMessage::Kind::Frame;
  m.frame.assign(data, data + length);
  return Post(std::move(m));
}

void CFrameQueue::PostQuit() { Post(QueueMessage{QueueMessage::Kind::Quit, {}}); }

bool CFrameQueue::Wait(QueueMessage& out) {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return closed_ || !messages_.empty(); });
  if (messages_.empty()) return false;
  out = std::move(messages_.front());
  messages_.pop_front();
  return true;
}

void CFrameQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    messages_.clear();
  }
  ready_.notify_all();
}

}  // namespace hw
