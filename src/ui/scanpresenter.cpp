#include "ui/scanpresenter.h"

#include "core/translation.h"
#include "discovery/networkscan.h"
#include "ui/commands.h"
#include "ui/mainframe.h"
#include "ui/messagebox.h"
#include "ui/outputview.h"

namespace hw::ui {

CScanPresenter::CScanPresenter(CMainFrame& frame, CNetworkScan& scan)
    : frame_(frame), progress_(frame, [&scan] { scan.Abort(); }) {
  FollowProgress(scan, progress_, this);
  connect(&scan, &CNetworkScan::Refused, this, &CScanPresenter::OnRefused);
  connect(&scan, &CNetworkScan::SweepRunning, this,
          [this](bool running) { frame_.SetCommandEnabled(cmd::Scan, !running); });
  connect(&scan, &CNetworkScan::Event, this, &CScanPresenter::OnEvent);
  connect(&scan, &CNetworkScan::WorkerFailed, this, [this](const std::string& text, const std::string& caption) {
    ShowMessageBoxLater(&frame_, {.text = text, .caption = caption, .icon = MessageIcon::Error});
  });
}

void CScanPresenter::OnRefused(const ScanRefusal& refusal) {
  switch (refusal.reason) {
    case ScanRefusal::Reason::ScanRunning: break;
    // The command stays enabled while the names are asked: the status bar says why it did nothing.
    case ScanRefusal::Reason::NameQueryRunning: frame_.SetStatusText(refusal.text); break;
    case ScanRefusal::Reason::CannotSweep:
      ShowMessageBoxLater(&frame_, {.text = refusal.text, .caption = "Hostwarden", .icon = MessageIcon::Warning});
      break;
  }
}

void CScanPresenter::OnEvent(const ScanEvent& event) {
  if (!event.finished) return;
  // A sweep that failed (not one the operator aborted) shows its reason beside the box.
  if (event.kind == ScanEvent::Kind::SweepDone && event.stoppedEarly && event.result != 0)
    frame_.ShowOutputTab(kTabOutput);
  if (event.message.empty()) return;
  ShowMessageBoxLater(&frame_, {.text = event.message,
                                .caption = Tr("ScanPresenter", "スキャン結果").toStdString(),
                                .icon = event.stoppedEarly ? MessageIcon::Warning : MessageIcon::Information});
}

}  // namespace hw::ui
