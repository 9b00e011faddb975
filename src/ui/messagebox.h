#pragma once
// Every message box of the program goes through one replaceable function, so tests can answer
// the questions the window asks.
#include <functional>
#include <string>

#include "core/views.h"

class QWidget;

namespace hw::ui {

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

// Replaces the function; an empty one restores the modal QMessageBox. Returns the former one.
MessageFunction SetMessageFunction(MessageFunction fn);

}  // namespace hw::ui
