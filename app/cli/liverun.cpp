#include "liverun.h"

#include <cstdio>

#include "core/terminationsignals.h"
#include "core/uiqueue.h"

namespace hw::cli {

CLiveRun::CLiveRun(CliContext& ctx, ExportFormat format, std::vector<ExtraColumn> extra)
    : changes(format, std::move(extra)), ctx_(ctx) {
  notifier_.SetEnabled(!ctx.gds->GetSettings().hideNotifications);
  QObject::connect(&scan, &CNetworkScan::Event, [this](const ScanEvent& e) {
    if (e.kind == ScanEvent::Kind::NameApplied || e.kind == ScanEvent::Kind::HostNameApplied)
      changes.Print(e);
  });
  QObject::connect(&scan, &CNetworkScan::WorkerFailed,
                   [](const std::string& text, const std::string& caption) { PrintMessage(caption, text); });
}

bool CLiveRun::Open() {
  if (!LoadProfile(ctx_, files_)) return false;
  history_ = OpenHistory(ctx_);
  AttachHistory(*history_, scan);
  return true;
}

void CLiveRun::SaveEvery(std::chrono::seconds interval) {
  QObject::connect(&saveTimer_, &QTimer::timeout, [this] {
    // The watch threads write run-time states while the nodes are encoded.
    store.ReadLocked([this] { SaveProfile(ctx_, files_); });
  });
  saveTimer_.start(interval);
}

int CLiveRun::Run(const std::string& name, const std::function<int32_t()>& start,
                  const std::function<int32_t()>& stop) {
  CTerminationSignals quitOnSignal;
  quitOnSignal.Connect(&loop_, [this] { loop_.quit(); });
  int exitCode = kExitOk;
  if (start() != 0) {
    std::fprintf(stderr, "hostwarden-cli: %s did not start\n", name.c_str());
    exitCode = kExitNotStarted;
  } else {
    loop_.exec();
  }
  saveTimer_.stop();
  if (stop() != 0) {
    std::fprintf(stderr, "hostwarden-cli: %s ended: the interface could not be opened\n", name.c_str());
    exitCode = kExitFailed;
  }
  if (exitCode == kExitOk && ctx_.options.Has("--save") && !SaveProfile(ctx_, files_))
    exitCode = kExitFileError;
  history_.reset();  // its last commit, and a failure's log line
  FlushSessionBus();
  FlushPostedCalls();  // the log lines still queued
  return exitCode;
}

}  // namespace hw::cli
