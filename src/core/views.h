#pragma once
// What the engine asks of the views. The Qt views implement these; headless runs leave the
// references empty (the engine then changes only the data) or plug in printers.
// Every call is made on the UI thread. Record texts are code page 932; views convert them.
#include <string>

namespace hw {

// The modeless progress window of a scan or port scan. Steps come from the UI thread only.
class IProgressWindow {
 public:
  virtual ~IProgressWindow() = default;
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual void SetRange(int low, int high) = 0;
  virtual void SetStep(int step) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void StepIt() = 0;
  virtual void SetAbortNotification(int id) = 0;
  virtual void StartAnimation() = 0;
};

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// The main frame as the engine reaches it.
class IMainFrame {
 public:
  virtual ~IMainFrame() = default;
  virtual void SetCommandEnabled(int command, bool enabled) = 0;
  virtual void SetStatusText(const std::string& utf8) = 0;
  virtual void ShowOutputTab(int tab) = 0;
  virtual void SetInterfaceListEnabled(bool enabled) = 0;
  virtual MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                                    MessageIcon icon, MessageButtons buttons) = 0;

  // The one progress window belongs to the operation that opened it last. An operation
  // keeps the ticket, never the window: once a newer operation's window has replaced its
  // own, its steps and its close leave the newer window alone.
  int OpenProgressWindow() {
    current_ = CreateProgressWindow();
    ticket_ = ++lastTicket_;
    return ticket_;
  }
  // The window while it still belongs to the ticket; null once replaced or closed.
  IProgressWindow* ProgressWindow(int ticket) const {
    return ticket != 0 && ticket == ticket_ ? current_ : nullptr;
  }
  void CloseProgressWindow(int ticket) {
    if (ticket == 0 || ticket != ticket_) return;
    ticket_ = 0;
    current_ = nullptr;
    DestroyProgressWindow();
  }

 protected:
  // Replaces any window by a new one, and destroys it.
  virtual IProgressWindow* CreateProgressWindow() = 0;
  virtual void DestroyProgressWindow() = 0;

 private:
  IProgressWindow* current_ = nullptr;
  int ticket_ = 0;
  int lastTicket_ = 0;
};

}  // namespace hw
