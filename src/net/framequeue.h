#pragma once
// The thread queue of one frame consumer: captured frames and the quit message.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace hw {

struct QueueMessage {
  enum class Kind { Frame, Quit, Other };
  Kind kind = Kind::Quit;
  std::vector<uint8_t> frame;  // owned copy of a captured frame
};

class CFrameQueue {
 public:
  // False when the queue has been closed (its consumer has ended): the frame is dropped.
  bool Post(QueueMessage m);
  bool PostFrame(const uint8_t* data, size_t length);
  void PostQuit();
  // Waits for the next message. False only when the queue is closed and empty.
  bool Wait(QueueMessage& out);
  // The consumer closes its queue when it ends; later posts fail.
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<QueueMessage> messages_;
  bool closed_ = false;
};

}  // namespace hw
