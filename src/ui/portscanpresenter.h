#pragma once
// The port scan in the window: its progress, the port-scan tab's title and rows, the command's
// state while it runs, and its boxes, each opened after the event that asks for it.
#include <QObject>

#include "ui/progressfollower.h"

namespace hw {
class CPortScan;
struct PortScanRow;
}  // namespace hw

namespace hw::ui {

class CMainFrame;

// How much of a service's first bytes a port-scan row's tooltip shows.
inline constexpr size_t kBannerTooltipBytes = 256;

class CPortScanPresenter : public QObject {
 public:
  CPortScanPresenter(CMainFrame& frame, CPortScan& scan);

 private:
  void OnStarted(const std::string& ipText);
  void OnRow(const PortScanRow& row);

  CMainFrame& frame_;
  CProgressFollower progress_;
};

}  // namespace hw::ui
