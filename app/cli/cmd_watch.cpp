// The watch command: watch mode on the profile, each change of state printed with its local
// time and offset (as history prints its rows), until the given number of cycles, a SIGINT,
// SIGTERM or SIGHUP, or until the interface turns out not to open. With --guard the ARP guard
// runs alongside (as in the window), with --metrics both are served to Prometheus meanwhile.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "commands.h"
#include "guard/arpguard.h"
#include "liverun.h"
#include "metrics/metricscollector.h"
#include "metrics/metricsserver.h"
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
  std::optional<long> saveEvery = ctx.options.Number("--save-every", 10, 86400, 0, error);
  if (!saveEvery) return RefuseValue(ctx, "watch", error);
  std::optional<ListenAddress> metricsAt;
  if (ctx.options.Has("--metrics")) {
    metricsAt = ParseListenAddress(ctx.options.Value("--metrics"), error);
    if (!metricsAt) return RefuseValue(ctx, "watch", "--metrics: " + error);
  }
  if (!CaptureAllowed("watch")) return kExitNotStarted;
  const bool guarding = ctx.options.Has("--guard");
  CLiveRun run(ctx, *format, guarding ? AlarmColumns() : std::vector<ExtraColumn>{});
  if (!run.Open()) return kExitFileError;
  const std::vector<CItemNode*> nodes = run.store.nodes.Snapshot();
  if (std::none_of(nodes.begin(), nodes.end(), [](const CItemNode* n) { return n->watchEnabled == 1; }))
    std::fprintf(stderr, "hostwarden-cli watch: no node of the profile is watched; mark one with: "
                         "hostwarden-cli node ADDRESS --watch on [--items PORT,...]\n");
  CWatchMode watch(run.store, run.threads, run.scan);
  run.Attach(watch);
  std::unique_ptr<CArpGuard> guard;
  if (guarding) {
    guard = std::make_unique<CArpGuard>(run.store, run.threads, run.scan);
    guard->ApplySettings(ctx.gds->GetSettings());
    run.Attach(*guard);
    QObject::connect(guard.get(), &CArpGuard::Event, [&](const GuardEvent& e) {
      PrintGuardEvent(run.changes, e);
      if (e.kind == GuardEvent::Kind::Stopped) run.Quit();  // its capture could not be opened
    });
  }
  CMetricsCounter counter;
  std::unique_ptr<CMetricsServer> metrics;
  if (metricsAt) {
    counter.Count(watch);
    counter.Count(run.scan);
    if (guard) counter.Count(*guard);
    metrics = std::make_unique<CMetricsServer>(
        [&] { return RenderMetrics(CollectMetrics(run.store, counter.Counters())); });
    const std::string where = ListenAddressText(*metricsAt);
    if (std::string problem = metrics->Listen(*metricsAt); !problem.empty()) {
      std::fprintf(stderr, "hostwarden-cli watch: --metrics %s: %s\n", where.c_str(), problem.c_str());
      return kExitUsage;
    }
    std::fprintf(stderr, "hostwarden-cli watch: metrics at http://%s/metrics\n", where.c_str());
  }
  if (*saveEvery > 0) run.SaveEvery(std::chrono::seconds(*saveEvery));
  long done = 0;
  QObject::connect(&watch, &CWatchMode::Event, [&](const WatchEvent& e) {
    PrintChange(run.changes, e);
    if (e.kind == WatchEvent::Kind::CycleDone && *cycles > 0 && ++done >= *cycles) run.Quit();
    // Watch mode ended by itself: its interface could not be opened.
    if (e.kind == WatchEvent::Kind::Stopped) run.Quit();
  });
  if (!guard) return run.Run(watch, "watch mode");
  return run.Run("watch mode", [&] {
    const int32_t started = watch.Start();
    return started != 0 ? started : guard->Start();
  }, [&] {
    guard->Stop();
    watch.Stop();
    return watch.Failure() != 0 ? watch.Failure() : guard->Failure();
  });
}

}  // namespace hw::cli
