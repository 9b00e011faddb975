#pragma once
// The ARP guard in the window: its switch and the setting that keeps the switch's state, a line
// in the output log for each of its events, and the settings it works by.
#include <QObject>

namespace hw {
class CArpGuard;
class CGlobalDataStorage;
struct GuardEvent;
struct Settings;
}  // namespace hw

namespace hw::ui {

class CMainFrame;

class CGuardPresenter : public QObject {
 public:
  CGuardPresenter(CMainFrame& frame, CArpGuard& guard, CGlobalDataStorage& gds);

  // The command: starts or stops the guard.
  void Toggle();
  // At the window's start: the guard runs again when it ran as the window last closed.
  void Restore();
  // The expected MACs and the limit of addresses a MAC may claim in a minute.
  void ApplySettings(const Settings& s);

 private:
  void OnEvent(const GuardEvent& e);
  void OnStopped();
  // The switch shows whether the guard runs, and the settings file keeps that at once.
  void KeepSwitch();
  void Log(const std::string& line);

  CMainFrame& frame_;
  CArpGuard& guard_;
  CGlobalDataStorage& gds_;
};

}  // namespace hw::ui
