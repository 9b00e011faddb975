#pragma once
// Ping: the system's ping program against one node, its output shown in the output tab.
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runflag.h"
#include "net/threadmanager.h"

namespace hw {

// Four echo requests, half a second each (iputils), by the system's ping (its absolute path,
// looked up once), the address after "--" so that it is never read as an option.
std::vector<std::string> PingCommandLine(const std::string& address);

inline constexpr size_t kPingReadSize = 2047;
inline constexpr int kPingShownReads = 100;

// What the ping worker hands on, on its own thread: a clear once the program has started,
// then each chunk read (at most kPingShownReads of them), then how the program ended.
struct PingOutputEvent {
  bool clear = false;
  std::string text;
  // The last event: the program's exit status, or 128 + the signal that ended it.
  std::optional<int> exitStatus;
};
using PingOutputSink = std::function<void(PingOutputEvent)>;

// The worker's body: runs argv (no shell; a program named without a directory is taken from
// the system's directories, never from PATH) with standard input from /dev/null, standard
// output and error joined into one pipe and no other descriptor, reads the pipe to its end and
// waits for the program. 0, or the failure code it recorded. When run is cleared the program
// is killed, so a stop never waits longer than that.
int32_t RunPingProgram(const CRunFlag& run, const std::vector<std::string>& argv,
                       const PingOutputSink& sink);

class CPing : public QObject {
  Q_OBJECT

 public:
  explicit CPing(CThreadManager& threads);
  // Kills a ping still running and joins its worker.
  ~CPing() override;

  // The Ping command: 0 when started or already running, else the failure code (recorded).
  int32_t StartPing(const std::string& ipText);
  bool Running() const { return threads_.PingExists(); }
  // How the last ping program ended (PingOutputEvent::exitStatus), once its worker was joined;
  // none when it never started.
  std::optional<int> ProgramStatus() const { return programStatus_; }

  // Seam for tests: the command line for an address.
  void SetCommandLine(std::function<std::vector<std::string>(const std::string&)> build) {
    commandLine_ = std::move(build);
  }
 signals:
  void Started();
  // The program's output (UTF-8 as it printed it): emptied once it runs, then each chunk.
  void OutputCleared();
  void OutputAppended(const std::string& text);
  // The worker was joined, with its result.
  void Finished(int32_t result);

 private:
  void Queue(PingOutputEvent event);
  void Show(const PingOutputEvent& e);
  void OnDone();

  CThreadManager& threads_;
  std::function<std::vector<std::string>(const std::string&)> commandLine_;
  std::optional<int> programStatus_;
};

}  // namespace hw
