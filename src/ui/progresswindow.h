#pragma once
// The modeless progress window of a network scan or port scan: an animation, a progress bar
// and the abort button, which runs the operation's abort.
#include <QDialog>
#include <functional>
#include <string>

#include "core/progresssetup.h"

class QProgressBar;
class QPushButton;

namespace hw::ui {

class CBusyIndicator;

class CProgressWindow : public QDialog {
 public:
  explicit CProgressWindow(QWidget* owner);

  // A stage begins: caption, a bar from 0 over its steps, the animation running, and what the
  // abort button does from now on.
  void Begin(const ProgressSetup& setup, std::function<void()> abort);
  void SetCaption(const std::string& utf8);
  void SetRange(int low, int high);
  void SetStep(int step) { step_ = step; }
  void SetPosition(int position);
  void StepIt();
  void StartAnimation();

  QProgressBar* Bar() const { return bar_; }
  bool Animating() const;
  QPushButton* AbortButton() const { return abort_; }

 protected:
  // There is no close box and Escape does not close it: only the operation's end does.
  void reject() override {}

 private:
  CBusyIndicator* animation_;
  QProgressBar* bar_;
  QPushButton* abort_;
  int step_ = 10;
  std::function<void()> abortAction_;
};

}  // namespace hw::ui
