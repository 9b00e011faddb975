#pragma once
// Worker notifications: a value with typed, owned payload, posted from any thread to the one
// receiver on the UI thread, which hands each value to exactly one handler.
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace hw {

inline constexpr int UM_PING_DONE = 1025;
inline constexpr int UM_CAPTURED_FRAME = 1026;  // thread message to consumers only
inline constexpr int UM_ARP_SWEEP_DONE = 1027;
inline constexpr int UM_SCAN_ARP_REPLY = 1029;
inline constexpr int UM_NAME_QUERY_DONE = 1030;
inline constexpr int UM_NAME_ANSWER = 1032;
inline constexpr int UM_PSCAN_RESULT = 1033;
inline constexpr int UM_PSCAN_DONE = 1034;
inline constexpr int UM_STRIP_STEP = 1040;
// Workers step the scan's progress by posting this instead of waiting for the UI thread.
inline constexpr int UM_PROGRESS_STEP = 1044;
// A worker's fatal error, told by the UI thread so that the worker never waits.
inline constexpr int UM_WORKER_ERROR = 1045;
// A host name that multicast or reverse DNS gave for a node, posted by the name query.
inline constexpr int UM_HOST_NAME = 1048;
inline constexpr int kFirstNotification = 1025;
inline constexpr int kLastNotification = 1048;

// The end of a worker's run: 1027, 1030, 1034.
struct DoneInfo {
  int32_t stoppedEarly = 0;
  int32_t result = 0;
  uint32_t generation = 0;  // 1030: which run of the name query ended
};

// One ARP reply: 1029.
struct ArpReply {
  std::array<uint8_t, 4> address{};  // network byte order
  std::array<uint8_t, 6> mac{};
};

// One 18-byte name entry of a node-status answer: 1032.
struct NameAnswer {
  std::string address;  // dotted text of the answering node
  std::array<uint8_t, 18> entry{};
};

// A node's host name as the network gave it (UTF-8 text as sent): 1048.
struct HostNameAnswer {
  std::string address;  // dotted text of the node named
  std::string name;
};

// One step of the scan's progress stage numbered stage: 1044.
struct ProgressStep {
  int stage = 0;
};

// A failure's text and the caption of its box: 1045.
struct ErrorBox {
  std::string text;
  std::string caption;
};

// The outcome of one TCP check: 1033.
struct TcpCheckResult {
  int32_t connected = 0;    // 1 when the connect succeeded
  int32_t resultClass = 0;  // 0 other failure, 1 connected, 2 time-out, 3 refused
  std::array<uint8_t, 4> address{};  // network byte order; zero when the host did not resolve
  uint16_t port = 0;                 // host byte order
  std::string received;              // what the service sent first, at most 1023 bytes
};

using Payload = std::variant<std::monostate, DoneInfo, ArpReply, NameAnswer, ProgressStep,
                             ErrorBox, TcpCheckResult, HostNameAnswer, std::shared_ptr<const void>>;

struct Notification {
  int id = 0;
  Payload payload;
};

class CNotifyReceiver : public QObject {
 public:
  using Handler = std::function<void(Notification&)>;

  // Lives on the thread that constructs it (the UI thread); one at a time.
  CNotifyReceiver();
  ~CNotifyReceiver() override;

  // The one handler of a value; setting it again replaces the former.
  void SetHandler(int id, Handler handler);

  // Any thread: queues the notification for the receiver. False when no receiver exists, so
  // the payload is dropped (freed) at once.
  static bool Post(Notification n);
  // UI thread: delivers at once (the synchronous "sent" form).
  static void Send(Notification n);

  static bool Exists();

 private:
  void Dispatch(Notification& n);
  std::array<Handler, kLastNotification - kFirstNotification + 1> handlers_;
};

}  // namespace hw
