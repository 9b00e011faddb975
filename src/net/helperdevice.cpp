#include "net/helperdevice.h"

#include <fcntl.h>
#include <pcap/pcap.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <system_error>
#include <vector>

#include "capturehelper/helperprotocol.h"
#include "net/capability.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace helper = hw::helper;

constexpr auto kReadTimeout = 500ms;
constexpr auto kOpenTimeout = 10s;   // the helper answers in milliseconds; this is for a hung one
constexpr auto kAnswerTimeout = 2s;
constexpr auto kExitWait = 1s;     // after its sockets closed
constexpr auto kCheckWait = 10s;   // a check under a loaded machine or a sanitizer

std::string ErrorText(int error) { return std::system_category().message(error); }

// Waits until fd is readable or the deadline passes; also wakes on wakeFd when given.
// 1 readable, 0 time-out or woken, -1 error.
int WaitReadable(int fd, Clock::time_point deadline, int wakeFd = -1) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return 0;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int r = poll(fds, wakeFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (fds[1].revents & POLLIN) {
      eventfd_t count;
      eventfd_read(wakeFd, &count);
      return 0;
    }
    if (fds[0].revents) return 1;
  }
}

// Waits for the helper's exit within wait, then kills it; returns its exit status.
int Reap(pid_t pid, Clock::duration wait = kExitWait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return -1;
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return status;
    }
    poll(nullptr, 0, 1);
  }
}

// Starts the helper with nothing but /dev/null as 0-2 and the given descriptors as 3 and 4,
// no environment, its own process group (a Ctrl-C meant for us must not end it first) and
// default signals. Returns the pid, or -1 with error set.
pid_t Spawn(const std::string& path, const std::vector<std::string>& args, int control,
            int frames, std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (control >= 0) posix_spawn_file_actions_adddup2(&actions, control, helper::kControlFd);
  if (frames >= 0) posix_spawn_file_actions_adddup2(&actions, frames, helper::kFramesFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, helper::kFramesFd + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                            POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  char* environment[] = {nullptr};
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environment);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) return pid;
  error = "the capture helper " + path + " could not be started: " + ErrorText(spawned);
  return -1;
}

// A socket pair for one channel; the child's end moved above the descriptors the helper gets,
// so that placing them as 3 and 4 cannot overwrite one with the other.
bool MakeChannel(int& ours, int& theirs) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
  ours = pair[0];
  theirs = fcntl(pair[1], F_DUPFD_CLOEXEC, helper::kFramesFd + 1);
  close(pair[1]);
  return theirs >= 0;
}

class CHelperDevice : public IFrameDevice {
 public:
  CHelperDevice(pid_t pid, int control, int frames)
      : pid_(pid), control_(control), frames_(frames),
        wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), buffer_(helper::kMaxMessage + 1) {}

  ~CHelperDevice() override {
    // Closing our ends is the helper's signal to end.
    close(control_);
    close(frames_);
    if (wake_ >= 0) close(wake_);
    Reap(pid_);
  }

  int Next(const uint8_t** data, size_t* length) override {
    const auto deadline = Clock::now() + kReadTimeout;
    for (;;) {
      int ready = WaitReadable(frames_, deadline, wake_);
      if (ready == 0) return 0;
      ssize_t n = ready < 0 ? -1 : recv(frames_, buffer_.data(), buffer_.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail(n == 0 ? "the capture helper ended" : ErrorText(errno));
      auto kind = static_cast<helper::Kind>(buffer_[0]);
      if (kind == helper::Kind::Frame) {
        *data = buffer_.data() + 1;
        *length = static_cast<size_t>(n) - 1;
        return 1;
      }
      int32_t status = PCAP_ERROR;
      std::string text = "the capture helper sent an unknown message";
      if (kind == helper::Kind::ReadFailed)
        helper::DecodeStatus(buffer_.data(), static_cast<size_t>(n), status, text);
      Fail(text);
      return status < 0 ? status : PCAP_ERROR;
    }
  }

  void Wake() override {
    if (wake_ >= 0) eventfd_write(wake_, 1);
  }

  int Send(const uint8_t* data, size_t length) override {
    std::lock_guard lock(sendMutex_);
    std::vector<uint8_t> request{static_cast<uint8_t>(helper::Kind::Send)};
    request.insert(request.end(), data, data + length);
    if (send(control_, request.data(), request.size(), MSG_NOSIGNAL) < 0)
      return Fail("the capture helper cannot be reached: " + ErrorText(errno));
    if (WaitReadable(control_, Clock::now() + kAnswerTimeout) != 1)
      return Fail("the capture helper did not answer");
    uint8_t answer[512];
    ssize_t n = recv(control_, answer, sizeof answer, 0);
    if (n <= 0) return Fail("the capture helper ended");
    if (answer[0] == static_cast<uint8_t>(helper::Kind::Sent)) return 0;
    return Fail(std::string(reinterpret_cast<const char*>(answer) + 1, static_cast<size_t>(n) - 1));
  }

  std::string LastError() const override {
    std::lock_guard lock(errorMutex_);
    return error_;
  }

 private:
  int Fail(const std::string& text) {
    std::lock_guard lock(errorMutex_);
    error_ = text;
    return -1;
  }

  pid_t pid_;
  int control_;
  int frames_;
  int wake_;
  std::vector<uint8_t> buffer_;  // the capture thread's alone
  std::mutex sendMutex_;
  mutable std::mutex errorMutex_;
  std::string error_;
};

// The helper's first word: opened, or why not.
bool AwaitOpened(int control, const std::string& helperPath, const std::string& device,
                 std::string& error) {
  if (WaitReadable(control, Clock::now() + kOpenTimeout) != 1) {
    error = "the capture helper did not open " + device + " in time";
    return false;
  }
  std::vector<uint8_t> answer(1024);
  ssize_t n = recv(control, answer.data(), answer.size(), 0);
  if (n > 0 && answer[0] == static_cast<uint8_t>(helper::Kind::Opened)) return true;
  int32_t status = PCAP_ERROR;
  if (n <= 0 || answer[0] != static_cast<uint8_t>(helper::Kind::OpenFailed) ||
      !helper::DecodeStatus(answer.data(), static_cast<size_t>(n), status, error)) {
    error = "the capture helper " + helperPath + " ended without opening the device";
    return false;
  }
  if (status == PCAP_ERROR_PERM_DENIED || status == PCAP_ERROR_PROMISC_PERM_DENIED)
    error += " - capturing needs CAP_NET_RAW on the capture helper: grant it with \"" +
             GrantCaptureCommand() + "\"";
  return false;
}

}  // namespace

std::unique_ptr<IFrameDevice> OpenThroughHelper(const std::string& helperPath,
                                                const std::string& device, std::string& error) {
  int control = -1, controlChild = -1, frames = -1, framesChild = -1;
  if (!MakeChannel(control, controlChild) || !MakeChannel(frames, framesChild)) {
    error = "no socket pair for the capture helper: " + ErrorText(errno);
    for (int fd : {control, controlChild, frames, framesChild})
      if (fd >= 0) close(fd);
    return nullptr;
  }
  pid_t pid = Spawn(helperPath, {"--device", device}, controlChild, framesChild, error);
  close(controlChild);
  close(framesChild);
  if (pid > 0 && AwaitOpened(control, helperPath, device, error))
    return std::make_unique<CHelperDevice>(pid, control, frames);
  close(control);
  close(frames);
  if (pid > 0) Reap(pid);
  return nullptr;
}

bool HelperCanCapture(const std::string& helperPath) {
  std::string error;
  pid_t pid = Spawn(helperPath, {"--check"}, -1, -1, error);
  if (pid <= 0) return false;
  int status = Reap(pid, kCheckWait);
  return WIFEXITED(status) && WEXITSTATUS(status) == helper::kExitOk;
}

}  // namespace hw
