#include "operations/ping.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/result.h"
#include "core/uiqueue.h"
#include "operations/childprocess.h"

extern char** environ;

namespace hw {
namespace {

constexpr int kSliceMs = 50;

std::string ErrorText(int error) { return std::system_category().message(error); }

// The program to start for argv[0]: as given when it names a directory, else from the
// system's directories.
std::string ProgramPath(const std::string& word) {
  return word.find('/') != std::string::npos ? word : SystemProgramPath(word);
}

// Waits for the child; kills it once run is cleared, so the wait is never longer than that.
// Its exit status, or 128 + the signal that ended it; none when it could not be waited for.
std::optional<int> Reap(pid_t pid, const CRunFlag& run) {
  bool killed = false;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (!killed && run.load() == 0) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
    ::poll(nullptr, 0, killed ? 1 : kSliceMs);
  }
}

}  // namespace

std::vector<std::string> PingCommandLine(const std::string& address) {
  // Looked up once; a ping that turns up later is found by the next start of the program.
  static const std::string program = SystemProgramPath("ping");
  return {program.empty() ? std::string("ping") : program, "-c", "4", "-W", "0.5", "--", address};
}

int32_t RunPingProgram(const CRunFlag& run, const std::vector<std::string>& argv,
                       const PingOutputSink& sink) {
  const std::string program = argv.empty() ? std::string() : ProgramPath(argv[0]);
  if (program.empty()) {
    std::string name = argv.empty() ? std::string("ping") : argv[0];
    return RecordResult(rc::PingExecFailed,
                        name + ": not found in /usr/bin, /bin, /usr/sbin or /sbin");
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return RecordResult(rc::PingPipeFailed, ErrorText(errno));
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  ::posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end goes at once, so the pipe ends when the program does.
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    return RecordResult(rc::PingExecFailed, argv[0] + ": " + ErrorText(spawned));
  }
  sink({.clear = true});
  char buffer[kPingReadSize + 1];
  for (int reads = 1; reads <= kPingShownReads;) {
    if (run.load() == 0) break;
    pollfd p{fds[0], POLLIN, 0};
    int ready = ::poll(&p, 1, kSliceMs);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    ssize_t n = ::read(fds[0], buffer, kPingReadSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ++reads;
    sink({.text = std::string(buffer, static_cast<size_t>(n))});
  }
  ::close(fds[0]);
  if (std::optional<int> status = Reap(pid, run)) sink({.exitStatus = status});
  return 0;
}

CPing::CPing(CThreadManager& threads) : threads_(threads), commandLine_(PingCommandLine) {}

CPing::~CPing() {
  threads_.AbortPing();
  threads_.JoinPing();
  DropPostedCalls(this);
}

int32_t CPing::StartPing(const std::string& ipText) {
  if (threads_.PingExists()) return 0;
  programStatus_.reset();
  // The worker keeps its own copy: the node may be deleted while it runs.
  std::vector<std::string> argv = commandLine_(ipText);
  const int32_t started = threads_.StartPing([this, argv](RunFlag& run) {
    int32_t result = RunPingProgram(run, argv, [this](PingOutputEvent e) { Queue(std::move(e)); });
    PostCall([this] { OnDone(); }, this);
    return result;
  });
  if (started == 0) emit Started();
  return started;
}

void CPing::Queue(PingOutputEvent event) {
  // Posted like the end, so all of it is shown before the command comes back.
  PostCall([this, e = std::move(event)] { Show(e); }, this);
}

void CPing::Show(const PingOutputEvent& e) {
  if (e.exitStatus)
    programStatus_ = e.exitStatus;
  else if (e.clear)
    emit OutputCleared();
  else
    emit OutputAppended(e.text);
}

void CPing::OnDone() { emit Finished(threads_.JoinPing()); }

}  // namespace hw
