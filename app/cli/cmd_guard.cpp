// The guard command: the ARP guard on the profile, each new node, move and alarm printed with
// its local time and offset as it happens, until the given number of seconds, a SIGINT,
// SIGTERM or SIGHUP, or until the interface turns out not to open.
#include <QTimer>
#include <cstdio>

#include "commands.h"
#include "guard/arpguard.h"
#include "liverun.h"

namespace hw::cli {

// What a script needs of an alarm besides watch's columns.
std::vector<ExtraColumn> AlarmColumns() {
  return {{"urgent", FlagValue(false)}, {"heldBack", NumberValue(0)}};
}

// An alarm's detail is the other MAC, or the count of addresses one MAC claimed.
void PrintGuardEvent(CChangePrinter& changes, const GuardEvent& e) {
  using Kind = GuardEvent::Kind;
  switch (e.kind) {
    case Kind::New: changes.Print("new", e.address, e.mac); break;
    case Kind::Ipv6Found: changes.Print("ipv6", e.address, e.mac, e.ipv6); break;
    case Kind::Moved: changes.Print("moved", e.address, e.mac, e.oldAddress); break;
    case Kind::Alarm: {
      const GuardAlarm& a = e.alarm;
      const bool many = a.kind == GuardAlarmKind::ManyAddresses;
      changes.Print(std::string(AlarmKindName(a.kind)), a.address, a.mac,
                    many ? std::to_string(a.addresses) : a.otherMac,
                    {FlagValue(a.urgent), NumberValue(a.heldBack)});
      break;
    }
    case Kind::Started:
    case Kind::Stopped: break;
  }
}

int CmdGuard(CliContext& ctx) {
  std::optional<ExportFormat> format = FormatOption(ctx, "guard");
  if (!format) return kExitUsage;
  if (!SelectInterfaceOption(ctx)) return kExitUsage;
  std::string error;
  std::optional<long> seconds = ctx.options.Number("--seconds", 1, 86400, 0, error);
  if (!seconds) return RefuseValue(ctx, "guard", error);
  if (!CaptureAllowed("guard")) return kExitNotStarted;
  CLiveRun run(ctx, *format, AlarmColumns());
  if (!run.Open()) return kExitFileError;
  CArpGuard guard(run.store, run.threads, run.scan);
  guard.ApplySettings(ctx.gds->GetSettings());
  run.Attach(guard);
  QObject::connect(&guard, &CArpGuard::Event, [&](const GuardEvent& e) {
    PrintGuardEvent(run.changes, e);
    // The guard ended by itself: its interface could not be opened.
    if (e.kind == GuardEvent::Kind::Stopped) run.Quit();
  });
  QTimer end;
  end.setSingleShot(true);
  end.setTimerType(Qt::PreciseTimer);  // a coarse one may end the run a twentieth early
  QObject::connect(&end, &QTimer::timeout, [&run] { run.Quit(); });
  if (*seconds > 0) end.start(static_cast<int>(*seconds * 1000));
  return run.Run(guard, "the ARP guard");
}

}  // namespace hw::cli
