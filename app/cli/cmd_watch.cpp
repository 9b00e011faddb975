// The watch command: watch mode on the profile, each change of state printed with its local
// time and offset (as history prints its rows), until the given number of cycles, a SIGINT,
// SIGTERM or SIGHUP, or until the interface turns out not to open.
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "liverun.h"
#include "watch/watchmode.h"

namespace hw::cli {
namespace {

// A port, the former address or nothing as the detail.
void PrintChange(CChangePrinter& changes, const WatchEvent& e) {
  using Kind = WatchEvent::Kind;
  switch (e.kind) {
    case Kind::Up: changes.Print("up", e.address, e.mac); break;
    case Kind::Down: changes.Print("down", e.address, e.mac); break;
    case Kind::ServiceStopped:
      changes.Print("service-stopped", e.address, e.mac, std::to_string(e.port));
      break;
    case Kind::ServiceAnswering:
      changes.Print("service-answering", e.address, e.mac, std::to_string(e.port));
      break;
    case Kind::Moved: changes.Print("moved", e.address, e.mac, e.oldAddress); break;
    case Kind::New: changes.Print("new", e.address, e.mac); break;
    case Kind::Ipv6Found: changes.Print("ipv6", e.address, e.mac, e.ipv6); break;
    case Kind::NodeChanged:
    case Kind::CycleDone:
    case Kind::Started:
    case Kind::Stopped: break;
  }
}

}  // namespace

int CmdWatch(CliContext& ctx) {
  std::optional<ExportFormat> format = FormatOption(ctx, "watch");
  if (!format) return kExitUsage;
  if (!SelectInterfaceOption(ctx)) return kExitUsage;
  std::string error;
  std::optional<long> cycles = ctx.options.Number("--cycles", 1, 1000000, 0, error);
  if (!cycles) {
    std::fprintf(stderr, "hostwarden-cli watch: %s\n", error.c_str());
    return kExitUsage;
  }
  if (!CaptureAllowed("watch")) return kExitNotStarted;
  CLiveRun run(ctx, *format);
  if (!run.Open()) return kExitFileError;
  const std::vector<CItemNode*> nodes = run.store.nodes.Snapshot();
  if (std::none_of(nodes.begin(), nodes.end(), [](const CItemNode* n) { return n->watchEnabled == 1; }))
    std::fprintf(stderr, "hostwarden-cli watch: no node of the profile is watched; mark one with: "
                         "hostwarden-cli node ADDRESS --watch on [--items PORT,...]\n");
  CWatchMode watch(run.store, run.threads, run.scan);
  run.Attach(watch);
  long done = 0;
  QObject::connect(&watch, &CWatchMode::Event, [&](const WatchEvent& e) {
    PrintChange(run.changes, e);
    if (e.kind == WatchEvent::Kind::CycleDone && *cycles > 0 && ++done >= *cycles) run.Quit();
    // Watch mode ended by itself: its interface could not be opened.
    if (e.kind == WatchEvent::Kind::Stopped) run.Quit();
  });
  return run.Run(watch, "watch mode");
}

}  // namespace hw::cli
