#pragma once
// The network scan in the window: its progress, why a scan command did nothing, the output tab
// beside a failed sweep, and the result boxes, each opened after the event that asks for it.
#include <QObject>

#include "ui/progressfollower.h"

namespace hw {
class CNetworkScan;
struct ScanEvent;
struct ScanRefusal;
}  // namespace hw

namespace hw::ui {

class CMainFrame;

class CScanPresenter : public QObject {
 public:
  CScanPresenter(CMainFrame& frame, CNetworkScan& scan);

 private:
  void OnRefused(const ScanRefusal& refusal);
  void OnEvent(const ScanEvent& event);

  CMainFrame& frame_;
  CProgressFollower progress_;
};

}  // namespace hw::ui
