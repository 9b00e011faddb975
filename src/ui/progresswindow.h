#pragma once
// The modeless progress window of a network scan or port scan: an animation, a progress bar
// and the abort button, which posts the operation's abort notification.
#include <QDialog>

#include "core/views.h"

class QProgressBar;
class QPushButton;

namespace hw::ui {

class CBusyIndicator;

class CProgressWindow : public QDialog, public IProgressWindow {
 public:
  explicit CProgressWindow(QWidget* owner);

  void SetCaption(const std::string& utf8) override;
  void SetRange(int low, int high) override;
  void SetStep(int step) override { step_ = step; }
  void SetPosition(int position) override;
  void StepIt() override;
  void SetAbortNotification(int id) override { abortId_ = id; }
  void StartAnimation() override;

  QProgressBar* Bar() const { return bar_; }
  bool Animating() const;
  int AbortNotification() const { return abortId_; }

 protected:
  // There is no close box and Escape does not close it: only the operation's end does.
  void reject() override {}

 private:
  CBusyIndicator* animation_;
  QProgressBar* bar_;
  QPushButton* abort_;
  int step_ = 10;
  int abortId_ = 0;
};

}  // namespace hw::ui
