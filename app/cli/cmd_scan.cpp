// The scan command: a network scan with its computer-name query, printed as it happens.
#include <QCoreApplication>
#include <QEventLoop>
#include <unistd.h>

#include <cstdio>
#include <unordered_set>

#include "commands.h"
#include "history/eventrecording.h"
#include "messageframe.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "core/uiqueue.h"
#include "discovery/networkscan.h"
#include "export/recordrows.h"
#include "model/datatree.h"
#include "vendor/vendorregistry.h"

namespace hw::cli {
namespace {

// The progress window as one line on stderr, rewritten in place; drawn only on a terminal.
class CConsoleProgress : public IProgressWindow {
 public:
  void SetCaption(const std::string& utf8) override { caption_ = utf8; Draw(); }
  void SetRange(int low, int high) override { low_ = low, high_ = high; }
  void SetStep(int step) override { step_ = step; }
  void SetPosition(int position) override { position_ = position; Draw(); }
  void StepIt() override {
    position_ += step_;
    Draw();
  }
  void SetAbortNotification(int) override {}
  void StartAnimation() override {}
  void Close() {
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
  }

 private:
  void Draw() {
    if (!isatty(STDERR_FILENO)) return;
    std::fprintf(stderr, "\r%s %d/%d", caption_.c_str(), position_ - low_, high_ - low_);
    drawn_ = true;
  }
  std::string caption_;
  int low_ = 0, high_ = 100, step_ = 1, position_ = 0;
  bool drawn_ = false;
};

// The scan's console frame: its messages are results, printed as rows (on stderr when stdout
// holds a table), and it has a progress line.
class CConsoleFrame : public CMessageFrame {
 public:
  explicit CConsoleFrame(bool messagesAreResults) : messagesAreResults_(messagesAreResults) {}
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon,
                            MessageButtons) override {
    progress_.Close();
    if (messagesAreResults_) {
      PrintRow({"message", caption, text});
      std::fflush(stdout);
    } else {
      PrintLogText(caption + ": " + text + "\n");
    }
    lastMessage = text;
    return MessageAnswer::Ok;
  }
  // Ends the progress line, so that a log line starts on a line of its own.
  void EndProgressLine() { progress_.Close(); }
  std::string lastMessage;

 private:
  IProgressWindow* CreateProgressWindow() override {
    progress_ = CConsoleProgress();
    return &progress_;
  }
  void DestroyProgressWindow() override { progress_.Close(); }

  CConsoleProgress progress_;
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
  CGlobalDataStorage& gds = *ctx.gds;
  std::optional<ExportFormat> format = FormatOption(ctx, "scan");
  if (!format) return kExitUsage;
  if (!SelectInterfaceOption(ctx)) return kExitUsage;
  if (!CaptureAllowed("scan")) return kExitNotStarted;
  const bool table = *format != ExportFormat::Tsv;
  CVendorRegistry::Shared().StartLoading();  // read while the sweep runs

  CDataTree store;
  if (!LoadProfile(ctx, store)) return kExitFileError;
  CConsoleFrame frame(!table);
  gds.mainFrame = &frame;
  SetOutputSink([&frame](const std::string& text) {
    frame.EndProgressLine();
    PrintLogText(text);
  });
  CThreadManager threads;
  CNotifyReceiver receiver;
  CNetworkScan scan(store, threads);
  scan.InstallHandlers(receiver);
  QEventLoop loop;
  int32_t sweepResult = 0;
  std::vector<std::string> answered;
  std::unordered_set<std::string> seen;
  scan.observer = [&](const ScanEvent& e) {
    using Kind = ScanEvent::Kind;
    const bool answer = e.kind == Kind::Up || e.kind == Kind::Moved || e.kind == Kind::New;
    if (answer && seen.insert(e.mac).second) answered.push_back(e.mac);
    if (!table) PrintEvent(e);
    if (e.kind == ScanEvent::Kind::SweepDone) sweepResult = e.result;
    if (e.finished) loop.quit();
  };
  std::unique_ptr<CHistoryWriter> history = OpenHistory(ctx);
  AttachHistory(*history, scan);

  int exitCode = kExitOk;
  if (scan.StartScanCommand() != 0) {
    std::fprintf(stderr, "hostwarden-cli: the scan did not start: %s\n", frame.lastMessage.c_str());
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
  if (exitCode == kExitOk && ctx.options.Has("--save") && !SaveProfile(ctx, store))
    exitCode = kExitFileError;
  history.reset();  // its last commit, and a failure's log line, before the frame goes
  FlushPostedCalls();  // the log lines still queued, while the frame lives
  SetOutputSink(PrintLogText);
  gds.mainFrame = nullptr;
  return exitCode;
}

}  // namespace hw::cli
