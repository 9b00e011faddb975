#include "ui/guardpresenter.h"

#include <set>
#include <string>

#include "core/globaldata.h"
#include "core/translation.h"
#include "guard/arpguard.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/mainframe.h"
#include "ui/outputview.h"

namespace hw::ui {

CGuardPresenter::CGuardPresenter(CMainFrame& frame, CArpGuard& guard, CGlobalDataStorage& gds)
    : frame_(frame), guard_(guard), gds_(gds) {
  connect(&guard, &CArpGuard::Event, this, &CGuardPresenter::OnEvent);
}

void CGuardPresenter::Toggle() {
  if (guard_.Running())
    guard_.Stop();
  else if (guard_.Start() != 0)
    frame_.ShowOutputTab(kTabOutput);  // where the log says why it did not start
  KeepSwitch();
}

void CGuardPresenter::Restore() {
  if (gds_.GetSettings().arpGuard && gds_.SelectedPair() && !guard_.Running()) Toggle();
}

void CGuardPresenter::ApplySettings(const Settings& s) {
  guard_.ApplySettings(s);
}

void CGuardPresenter::OnEvent(const GuardEvent& e) {
  using Kind = GuardEvent::Kind;
  switch (e.kind) {
    case Kind::New:
      Log(Tr("GuardPresenter", "新規ノードを検出しました: %1 (%2)")
              .arg(QString::fromStdString(e.address), QString::fromStdString(e.mac))
              .toStdString());
      break;
    // The DHCP rule that moved the node has put the move in the log, as it does for the watch.
    case Kind::Moved:
    case Kind::Ipv6Found: break;
    case Kind::Alarm: Log(AlarmText(e.alarm)); break;
    case Kind::Started: Log(Tr("GuardPresenter", "ARPガードを開始しました。").toStdString()); break;
    case Kind::Stopped: OnStopped(); break;
  }
  if (e.kind == Kind::New || e.kind == Kind::Moved || e.kind == Kind::Alarm) frame_.RefreshHistory();
}

void CGuardPresenter::OnStopped() {
  KeepSwitch();
  if (guard_.Failure() == 0) {
    Log(Tr("GuardPresenter", "ARPガードを終了しました。").toStdString());
    return;
  }
  // The open failure itself is in the log already.
  Log(Tr("GuardPresenter", "ARPガードを終了しました: インターフェイスを開けませんでした。").toStdString());
  frame_.ShowOutputTab(kTabOutput);
}

void CGuardPresenter::KeepSwitch() {
  const int32_t on = guard_.Running() ? 1 : 0;
  frame_.Commands().SetChecked(cmd::ArpGuard, on == 1);
  Settings settings = gds_.GetSettings();
  if (settings.arpGuard == on) return;
  settings.arpGuard = on;
  frame_.StoreSettings(settings);
}

void CGuardPresenter::Log(const std::string& line) { frame_.OutputView()->AppendLog(line + "\n"); }

}  // namespace hw::ui
