#include "ui/messagebox.h"

#include <QMessageBox>
#include <QTimer>

#include "ui/uitext.h"

namespace hw::ui {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

MessageAnswer ModalBox(const MessageRequest& r) {
  QString text = Qs(r.text);
  text.replace("\r\n", "\n");
  QMessageBox box(ToQt(r.icon), Qs(r.caption), text, ToQt(r.buttons), r.parent);
  // Boxes show names, paths and commands from the profile; Qt would guess HTML from a tag.
  box.setTextFormat(Qt::PlainText);
  switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: return MessageAnswer::Cancel;
  }
}

MessageFunction& Current() {
  static MessageFunction fn = ModalBox;
  return fn;
}

}  // namespace

MessageAnswer ShowMessageBox(const MessageRequest& request) { return Current()(request); }

void ShowMessageBoxLater(QWidget* owner, MessageRequest request) {
  request.parent = owner;
  QTimer::singleShot(0, owner, [request = std::move(request)] { ShowMessageBox(request); });
}

MessageFunction SetMessageFunction(MessageFunction fn) {
  MessageFunction former = std::move(Current());
  Current() = fn ? std::move(fn) : MessageFunction(ModalBox);
  return former;
}

}  // namespace hw::ui
