// The watch command: watch mode on the profile, each change of state printed with its local
// time and offset (as history prints its rows), until the given number of cycles, a SIGINT,
// SIGTERM or SIGHUP, or until the interface turns out not to open.
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "commands.h"
#include "core/cp932.h"
#include "core/outputlog.h"
#include "core/terminationsignals.h"
#include "core/uiqueue.h"
#include "export/recordwriter.h"
#include "history/eventrecording.h"
#include "alerts/desktopnotifier.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "net/addresstext.h"
#include "watch/watchmode.h"

namespace hw::cli {
namespace {

// Prints each change as it happens: tab-separated lines as before, or a table of time, event,
// address, MAC and detail (a port, the former address or a name) for --format csv|json.
class CChangePrinter {
 public:
  explicit CChangePrinter(ExportFormat format) {
    if (format != ExportFormat::Tsv)
      table_.emplace(format, std::vector<std::string>{"time", "event", "ip", "mac", "detail"},
                     PrintText);
  }

  void Print(const std::string& event, const std::string& address, const std::string& mac,
             const std::string& detail = {}) {
    if (table_) return Write(event, address, mac, detail);
    std::vector<std::string> row{event, address, mac};
    if (!detail.empty()) row.push_back(detail);
    PrintLine(row);
  }

  // A name learnt: the line has the kind of name where the others have the MAC.
  void Print(const ScanEvent& e) {
    const bool host = e.kind == ScanEvent::Kind::HostNameApplied;
    const std::string kind = host ? "host" : e.group ? "workgroup" : "computer";
    if (table_) return Write(host || !e.group ? kind + "-name" : kind, e.address, e.mac, e.name);
    PrintLine({"name", e.address, kind, e.name});
  }

  void Print(const WatchEvent& e) {
    using Kind = WatchEvent::Kind;
    switch (e.kind) {
      case Kind::Up: Print("up", e.address, e.mac); break;
      case Kind::Down: Print("down", e.address, e.mac); break;
      case Kind::ServiceStopped:
        Print("service-stopped", e.address, e.mac, std::to_string(e.port));
        break;
      case Kind::ServiceAnswering:
        Print("service-answering", e.address, e.mac, std::to_string(e.port));
        break;
      case Kind::Moved: Print("moved", e.address, e.mac, e.oldAddress); break;
      case Kind::New: Print("new", e.address, e.mac); break;
      case Kind::NodeChanged:
      case Kind::CycleDone:
      case Kind::Started:
      case Kind::Stopped: break;
    }
  }

 private:
  void Write(const std::string& event, const std::string& address, const std::string& mac,
             const std::string& detail) {
    table_->Write({TimeValue(std::time(nullptr)), TextValue(event), TextValue(address),
                   TextValue(mac), TextValue(detail)});
  }
  void PrintLine(std::vector<std::string> fields) {
    fields.insert(fields.begin(), TimeValue(std::time(nullptr)).text);
    PrintRow(fields);
    std::fflush(stdout);
  }

  std::optional<CRecordWriter> table_;
};

}  // namespace

int CmdWatch(CliContext& ctx) {
  CGlobalDataStorage& gds = *ctx.gds;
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
  CDataTree store;
  CProfileFiles files(store, ctx.profileDirectory);
  if (!LoadProfile(ctx, files)) return kExitFileError;
  const std::vector<CItemNode*> nodes = store.nodes.Snapshot();
  if (std::none_of(nodes.begin(), nodes.end(), [](const CItemNode* n) { return n->watchEnabled == 1; }))
    std::fprintf(stderr, "hostwarden-cli watch: no node of the profile is watched; mark one with: "
                         "hostwarden-cli node ADDRESS --watch on [--items PORT,...]\n");
  CThreadManager threads;
  CNetworkScan scan(store, threads);
  CWatchMode watch(store, threads, scan);
  QEventLoop loop;
  long done = 0;
  CChangePrinter changes(*format);
  QObject::connect(&scan, &CNetworkScan::Event, [&](const ScanEvent& e) {
    if (e.kind == ScanEvent::Kind::NameApplied || e.kind == ScanEvent::Kind::HostNameApplied)
      changes.Print(e);
  });
  QObject::connect(&scan, &CNetworkScan::WorkerFailed,
                   [](const std::string& text, const std::string& caption) { PrintMessage(caption, text); });
  std::unique_ptr<CHistoryWriter> history = OpenHistory(ctx);
  AttachHistory(*history, scan);
  CDesktopNotifier notifier(store);
  notifier.SetEnabled(!gds.GetSettings().hideNotifications);
  // A change is sent as a notice and recorded before it is printed.
  AttachNotifier(notifier, watch);
  AttachHistory(*history, watch);
  QObject::connect(&watch, &CWatchMode::Event, [&](const WatchEvent& e) {
    changes.Print(e);
    if (e.kind == WatchEvent::Kind::CycleDone && *cycles > 0 && ++done >= *cycles) loop.quit();
    // Watch mode ended by itself: its interface could not be opened.
    if (e.kind == WatchEvent::Kind::Stopped) loop.quit();
  });
  CTerminationSignals quitOnSignal;
  quitOnSignal.Connect(&loop, [&loop] { loop.quit(); });
  int exitCode = kExitOk;
  if (watch.Start() != 0) {
    std::fprintf(stderr, "hostwarden-cli: watch mode did not start\n");
    exitCode = kExitNotStarted;
  } else {
    loop.exec();
  }
  watch.Stop();
  if (watch.Failure() != 0) {
    std::fprintf(stderr, "hostwarden-cli: watch mode ended: the interface could not be opened\n");
    exitCode = kExitFailed;
  }
  if (exitCode == kExitOk && ctx.options.Has("--save") && !SaveProfile(ctx, files))
    exitCode = kExitFileError;
  history.reset();  // its last commit, and a failure's log line
  FlushSessionBus();
  FlushPostedCalls();  // the log lines still queued
  return exitCode;
}

}  // namespace hw::cli
