#include "operations/childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cerrno>

extern char** environ;

namespace hw {
namespace {

// The highest descriptor number worth looking at when close_range is not there.
int DescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65536;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

// The absolute path of what a shell would run for the word; empty when there is none.
std::string ExecutablePath(const std::string& word) {
  if (word.find('/') != std::string::npos) return word;
  return QStandardPaths::findExecutable(QString::fromStdString(word)).toStdString();
}

void Report(int fd, int error) { [[maybe_unused]] ssize_t n = ::write(fd, &error, sizeof error); }

}  // namespace

std::string SystemProgramPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  for (const char* directory : kSystemProgramDirectories) {
    std::string path = std::string(directory) + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0)
      return path;
  }
  return {};
}

void MarkDescriptorsCloseOnExec() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // Kernels before 5.11, or a filter that refuses the call: one descriptor at a time.
  for (int fd = 3, end = DescriptorLimit(); fd < end; ++fd) {
    int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

bool StartDetachedProgram(const std::vector<std::string>& words) {
  if (words.empty() || words.front().empty()) return false;
  const std::string program = ExecutablePath(words.front());
  if (program.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  // The grandchild writes its exec's errno here; the pipe closes without a word when the exec
  // succeeds.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  // Fork twice, as a daemon does: the middle process ends at once, so the program is adopted
  // by init and never left a zombie of ours. Between fork and exec only async-signal-safe calls.
  pid_t middle = ::fork();
  if (middle == 0) {
    ::setsid();
    pid_t pid = ::fork();
    if (pid == 0) {
      sigset_t none;
      ::sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      MarkDescriptorsCloseOnExec();
      ::execve(program.c_str(), argv.data(), environ);
      Report(report[1], errno);
      ::_exit(127);
    }
    if (pid < 0) Report(report[1], errno);
    ::_exit(0);
  }
  ::close(report[1]);
  if (middle < 0) {
    ::close(report[0]);
    return false;
  }
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) continue;
  int error = 0;
  ssize_t n;
  do n = ::read(report[0], &error, sizeof error);
  while (n < 0 && errno == EINTR);
  ::close(report[0]);
  return n != static_cast<ssize_t>(sizeof error);
}

}  // namespace hw
