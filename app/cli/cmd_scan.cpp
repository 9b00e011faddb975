// The scan command: a network scan with its computer-name query, printed as it happens.
#include <QCoreApplication>
#include <QEventLoop>
#include <unistd.h>

#include <cstdio>
#include <unordered_set>

#include "commands.h"
#include "core/bilingual.h"
#include "history/eventrecording.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "core/uiqueue.h"
#include "discovery/networkscan.h"
#include "export/recordrows.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "vendor/vendorregistry.h"

namespace hw::cli {
namespace {

// The scan's progress as one line on stderr, rewritten in place; drawn only on a terminal.
class CConsoleProgress {
 public:
  void Begin(const ProgressSetup& setup) {
    caption_ = setup.caption;
    steps_ = setup.steps;
    position_ = 0;
    Draw();
  }
  void Step() {
    ++position_;
    Draw();
  }
  // Ends the line, so that a log line or a message starts on a line of its own.
  void Close() {
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
  }

 private:
  void Draw() {
    if (!isatty(STDERR_FILENO)) return;
    std::fprintf(stderr, "\r%s %d/%d", caption_.c_str(), position_, steps_);
    drawn_ = true;
  }
  std::string caption_;
  int steps_ = 0, position_ = 0;
  bool drawn_ = false;
};

// What the scan says: rows when they are the results (in Japanese, as stdout reads the same in
// every language), else lines on stderr (translated).
class CScanMessages {
 public:
  CScanMessages(CConsoleProgress& progress, bool messagesAreResults)
      : progress_(progress), messagesAreResults_(messagesAreResults) {}
  void Print(const BilingualText& caption, const BilingualText& text) {
    progress_.Close();
    if (messagesAreResults_) {
      PrintRow({"message", caption.source, text.source});
      std::fflush(stdout);
    } else {
      PrintLogText(caption.shown + ": " + text.shown + "\n");
    }
  }

 private:
  CConsoleProgress& progress_;
  const bool messagesAreResults_;
};

// One event as a tab-separated row; a node's maker comes last, after the fields scripts know.
void PrintEvent(const ScanEvent& e) {
  using Kind = ScanEvent::Kind;
  const CVendorTable* vendors = CVendorRegistry::Shared().Table();
  switch (e.kind) {
    case Kind::Up: PrintRow({"up", e.address, e.mac, MakerText(vendors, e.mac)}); break;
    case Kind::Moved:
      PrintRow({"moved", e.address, e.mac, e.oldAddress, MakerText(vendors, e.mac)});
      break;
    case Kind::New: PrintRow({"new", e.address, e.mac, MakerText(vendors, e.mac)}); break;
    case Kind::NameApplied:
      PrintRow({"name", e.address, e.group ? "workgroup" : "computer", e.name});
      break;
    case Kind::HostNameApplied: PrintRow({"name", e.address, "host", e.name}); break;
    case Kind::Ipv6Found: PrintRow({"ipv6", e.address, e.mac, e.name}); break;
    case Kind::SweepDone: PrintRow({"sweep", e.stoppedEarly ? "stopped" : "complete"}); break;
    case Kind::QueryDone: PrintRow({"names", e.stoppedEarly ? "stopped" : "complete"}); break;
  }
  std::fflush(stdout);
}

// The nodes that answered, in the order of their first answer, as a table.
void PrintAnsweredNodes(ExportFormat format, const CDataTree& store,
                        const std::vector<std::string>& macs) {
  const CVendorTable* vendors = CVendorRegistry::Shared().Table();
  CRecordWriter out(format, NodeExportKeys(), PrintText);
  for (const std::string& mac : macs)
    if (const CItemNode* node = store.nodes.FindByMac(mac.c_str()))
      out.Write(NodeExportValues(*node, vendors));
}

}  // namespace

int CmdScan(CliContext& ctx) {
  std::optional<ExportFormat> format = FormatOption(ctx, "scan");
  if (!format) return kExitUsage;
  if (!SelectInterfaceOption(ctx)) return kExitUsage;
  if (!CaptureAllowed("scan")) return kExitNotStarted;
  const bool table = *format != ExportFormat::Tsv;
  CVendorRegistry::Shared().StartLoading();  // read while the sweep runs

  CDataTree store;
  CProfileFiles files(store, ctx.profileDirectory);
  if (!LoadProfile(ctx, files)) return kExitFileError;
  CConsoleProgress progress;
  CScanMessages messages(progress, !table);
  SetOutputSink([&progress](const std::string& text) {
    progress.Close();
    PrintLogText(text);
  });
  CThreadManager threads;
  CNetworkScan scan(store, threads);
  std::unique_ptr<CHistoryWriter> history = OpenHistory(ctx);
  AttachHistory(*history, scan);
  QEventLoop loop;
  int32_t sweepResult = 0;
  std::vector<std::string> answered;
  std::unordered_set<std::string> seen;
  QObject::connect(&scan, &CNetworkScan::Event, [&](const ScanEvent& e) {
    using Kind = ScanEvent::Kind;
    const bool answer =
        e.kind == Kind::Up || e.kind == Kind::Moved || e.kind == Kind::New || e.kind == Kind::Ipv6Found;
    if (answer && seen.insert(e.mac).second) answered.push_back(e.mac);
    if (!table) PrintEvent(e);
    if (e.kind == ScanEvent::Kind::SweepDone) sweepResult = e.result;
    if (!e.message.empty())
      messages.Print(Bilingual("CmdScan", QT_TRANSLATE_NOOP("CmdScan", "スキャン結果")),
                     {e.message, e.messageSource});
    if (e.finished) loop.quit();
  });
  std::string refusal;
  QObject::connect(&scan, &CNetworkScan::Refused, [&](const ScanRefusal& r) {
    refusal = r.text;
    if (!r.text.empty()) messages.Print({"Hostwarden", "Hostwarden"}, {r.text, r.textSource});
  });
  QObject::connect(&scan, &CNetworkScan::ProgressBegun, [&](const ProgressSetup& s) { progress.Begin(s); });
  QObject::connect(&scan, &CNetworkScan::ProgressStepped, [&] { progress.Step(); });
  QObject::connect(&scan, &CNetworkScan::ProgressEnded, [&] { progress.Close(); });
  QObject::connect(&scan, &CNetworkScan::WorkerFailed,
                   [&](const std::string& text, const std::string& caption, const std::string& textSource,
                       const std::string& captionSource) {
                     messages.Print({caption, captionSource}, {text, textSource});
                   });

  int exitCode = kExitOk;
  if (scan.StartScanCommand() != 0) {
    std::fprintf(stderr, "hostwarden-cli: the scan did not start: %s\n", refusal.c_str());
    exitCode = kExitNotStarted;
  } else {
    loop.exec();
    if (table) {
      CVendorRegistry::Shared().WaitForTable();
      PrintAnsweredNodes(*format, store, answered);
    }
    if (sweepResult != 0) {
      std::fprintf(stderr, "hostwarden-cli: the sweep failed: %s\n", ResultText(sweepResult).c_str());
      exitCode = kExitFailed;
    }
  }
  if (exitCode == kExitOk && ctx.options.Has("--save") && !SaveProfile(ctx, files))
    exitCode = kExitFileError;
  history.reset();  // its last commit, and a failure's log line, while the progress line lives
  FlushPostedCalls();  // the log lines still queued
  SetOutputSink(PrintLogText);
  return exitCode;
}

}  // namespace hw::cli
