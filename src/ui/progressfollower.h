#pragma once
// An operation's progress stages in the window's one progress window. The window belongs to
// the operation that opened it last: once a newer one has replaced it, the older operation's
// steps and end leave it alone.
#include <QObject>
#include <functional>

#include "core/progresssetup.h"

namespace hw::ui {

class CMainFrame;

class CProgressFollower {
 public:
  CProgressFollower(CMainFrame& frame, std::function<void()> abort);
  // Opens the window for the first stage; a later stage restarts the operation's own window.
  void Begin(const ProgressSetup& setup);
  void Step();
  void End();

 private:
  CMainFrame& frame_;
  std::function<void()> abort_;
  int ticket_ = 0;
};

// Follows the operation's ProgressBegun, ProgressStepped and ProgressEnded signals for as
// long as the context lives.
template <class Operation>
void FollowProgress(Operation& operation, CProgressFollower& follower, const QObject* context) {
  QObject::connect(&operation, &Operation::ProgressBegun, context,
                   [&follower](const ProgressSetup& setup) { follower.Begin(setup); });
  QObject::connect(&operation, &Operation::ProgressStepped, context, [&follower] { follower.Step(); });
  QObject::connect(&operation, &Operation::ProgressEnded, context, [&follower] { follower.End(); });
}

}  // namespace hw::ui
