#pragma once
// The ping in the window: the output tab with the program's output, the Ping command's state
// and the status bar while it runs.
#include <QObject>

namespace hw {
class CPing;
}

namespace hw::ui {

class CMainFrame;

class CPingPresenter : public QObject {
 public:
  CPingPresenter(CMainFrame& frame, CPing& ping);

 private:
  CMainFrame& frame_;
};

}  // namespace hw::ui
