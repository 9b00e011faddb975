#pragma once
// What the commands that run until stopped (watch, guard) share: the profile they run on, the
// scan that names what they find, the history and desktop notices of their events, the
// printer of their changes, and a run that lasts until the command's own end, a SIGINT,
// SIGTERM or SIGHUP, or until the interface turns out not to open.
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "alerts/desktopnotifier.h"
#include "changeprinter.h"
#include "clicontext.h"
#include "history/eventrecording.h"
#include "history/historywriter.h"
#include "model/datatree.h"
#include "model/profilefiles.h"

namespace hw::cli {

class CLiveRun {
 public:
  CLiveRun(CliContext& ctx, ExportFormat format, std::vector<ExtraColumn> extra = {});

  // Loads the profile (see cli::LoadProfile) and opens the history; false when the profile
  // cannot be read, and nothing is written then.
  bool Open();

  // Once open: the operation's events are sent as notices and recorded before the listeners
  // connected later hear of them.
  template <class Operation>
  void Attach(Operation& operation) {
    AttachNotifier(notifier_, operation);
    AttachHistory(*history_, operation);
  }

  // Starts the operation and runs until Quit, a signal or the failure of its capture; then
  // stops it and, with --save, writes the profile. The command's exit code.
  template <class Operation>
  int Run(Operation& operation, const std::string& name) {
    return Run(name, [&] { return operation.Start(); }, [&] {
      operation.Stop();
      return operation.Failure();
    });
  }
  // The same with the start and stop given: start gives 0 or the failure to start; stop
  // stops and gives why the operation ended by itself (0: it did not).
  int Run(const std::string& name, const std::function<int32_t()>& start, const std::function<int32_t()>& stop);
  void Quit() { loop_.quit(); }
  // Once open: writes the profile every interval while the run lasts, each failure reported on
  // stderr (a service killed without a chance to stop keeps what was seen until the last save).
  void SaveEvery(std::chrono::seconds interval);

  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CChangePrinter changes;

 private:

  CliContext& ctx_;
  CProfileFiles files_{store, ctx_.profileDirectory};
  QEventLoop loop_;
  QTimer saveTimer_;
  std::unique_ptr<CHistoryWriter> history_;
  CDesktopNotifier notifier_{store};
};

}  // namespace hw::cli
