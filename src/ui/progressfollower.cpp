#include "ui/progressfollower.h"

#include "ui/mainframe.h"
#include "ui/progresswindow.h"

namespace hw::ui {

CProgressFollower::CProgressFollower(CMainFrame& frame, std::function<void()> abort)
    : frame_(frame), abort_(std::move(abort)) {}

void CProgressFollower::Begin(const ProgressSetup& setup) {
  if (ticket_ == 0) ticket_ = frame_.OpenProgressWindow();
  if (CProgressWindow* window = frame_.ProgressWindow(ticket_)) window->Begin(setup, abort_);
}

void CProgressFollower::Step() {
  if (CProgressWindow* window = frame_.ProgressWindow(ticket_)) window->StepIt();
}

void CProgressFollower::End() {
  frame_.CloseProgressWindow(ticket_);
  ticket_ = 0;
}

}  // namespace hw::ui
