#pragma once
// Every message box of the program goes through one replaceable function, so tests can answer
// the questions the window asks.
#include <functional>
#include <string>

class QWidget;

namespace hw::ui {

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
  QWidget* parent = nullptr;  // null: a box without owner
  std::string text;           // UTF-8
  std::string caption;
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
};

using MessageFunction = std::function<MessageAnswer(const MessageRequest&)>;

// Shows the box through the current function (a modal QMessageBox unless replaced).
MessageAnswer ShowMessageBox(const MessageRequest& request);

// Shows the box once the event being delivered has been handled, so that no other event is
// handled under it; none when the owner has gone by then.
void ShowMessageBoxLater(QWidget* owner, MessageRequest request);

// Replaces the function; an empty one restores the modal QMessageBox. Returns the former one.
MessageFunction SetMessageFunction(MessageFunction fn);

}  // namespace hw::ui
