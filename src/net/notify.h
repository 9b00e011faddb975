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

#include "net/frames.h"
#include "operations/tcpcheck.h"

namespace hw {

inline constexpr int UM_NODE_OFFLINE = 1036;
inline constexpr int UM_WATCH_ARP_REPLY = 1038;
inline constexpr int UM_WATCH_TCP_RESULT = 1039;
inline constexpr int UM_STRIP_STEP = 1040;
inline constexpr int UM_STRIP_LINE1 = 1041;
inline constexpr int UM_STRIP_LINE2 = 1042;
inline constexpr int UM_WATCH_NODE_CHANGED = 1043;
// The watch loop sets the strip's bar through the UI thread, never touching the widget itself.
inline constexpr int UM_STRIP_BAR = 1046;
// The watch loop finished a pass (after its countdown, or after finding nothing to watch).
inline constexpr int UM_WATCH_CYCLE_DONE = 1047;
inline constexpr int kFirstNotification = 1036;
inline constexpr int kLastNotification = 1047;

// One ARP reply: 1038.
using ArpReply = ArpSender;

// A text: 1036, 1041, 1042 (none stands for a null text), 1043.
struct TextPayload {
  std::string text;
  bool null = false;
};

// The strip's bar: range low..high, position, step: 1046.
struct StripBar {
  int low = 0;
  int high = 0;
  int position = 0;
  int step = 1;
};

// TcpCheckResult: 1039.
using Payload = std::variant<std::monostate, ArpReply, TextPayload, StripBar, TcpCheckResult,
                             std::shared_ptr<const void>>;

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
