// Programs started for the user: while a scan runs they get standard input, output and error
// and nothing else of ours (not a descriptor left open across exec the way libpcap leaves its
// packet socket); a detached start says whether the program runs.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <latch>
#include <set>
#include <sstream>
#include <thread>

#include "discovery/eventpump.h"
#include "discovery/fakenetwork.h"
#include "discovery/networkscan.h"
#include "operations/childprocess.h"
#include "operations/externalcommand.h"
#include "operations/ping.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

// The descriptors this process holds that an exec would pass on.
std::set<int> InheritableDescriptors() {
  std::set<int> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(entry.path().filename().string());
    int flags = fcntl(fd, F_GETFD);
    if (fd > 2 && flags >= 0 && (flags & FD_CLOEXEC) == 0) open.insert(fd);
  }
  return open;
}

// The descriptor numbers a listing file names, once the program has written it.
std::optional<std::set<int>> AwaitListing(const std::string& path) {
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  std::ifstream in(path);
  std::set<int> fds;
  for (int fd; in >> fd;) fds.insert(fd);
  return fds;
}

class ChildDescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    test::SelectFakeInterface(gds);
    Settings s = gds.GetSettings();
    s.arpDelay = 1;
    gds.SetSettings(s);
    SetFrameDevices(&net);
    threads.SetCaptureBody(net.Capture());
    scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 30, .tailMs = 10,
                              .pacing = std::chrono::milliseconds(5)});
    scan.SetSweepTail(30);
    QObject::connect(&scan, &CNetworkScan::Event, [this](const ScanEvent& e) { finished = e.finished; });
    net.hosts["10.77.0.5"] = {{2, 0x48, 0x57, 0x4c, 0, 5}, {{"NODE5"}}};
    // The program writes the descriptors it was started with; ls's own listing is the next one.
    ASSERT_TRUE(dir.isValid());
    script = dir.filePath("list-fds").toStdString();
    std::ofstream(script) << "#!/bin/sh\nls /proc/self/fd > \"$1.part\" && mv \"$1.part\" \"$1\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  void TearDown() override { SetFrameDevices(nullptr); }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

  CGlobalDataStorage gds;
  test::FakeNetwork net;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  bool finished = false;
  QTemporaryDir dir;
  std::string script;
};

TEST_F(ChildDescriptorTest, ProgramsStartedDuringAScanGetOnlyTheStandardDescriptors) {
  const std::set<int> before = InheritableDescriptors();
  // A descriptor without close-on-exec, as a library might open one, at a number of its own.
  int raw = socket(AF_INET, SOCK_DGRAM, 0);
  int leaked = fcntl(raw, F_DUPFD, 40);
  close(raw);
  ASSERT_GE(leaked, 40);
  ASSERT_EQ(fcntl(leaked, F_GETFD) & FD_CLOEXEC, 0);

  // The name query waits in its first request (its socket open) until the programs have run.
  std::latch queryHeld(1);
  net.afterNameRequest = [&](int index) {
    if (index == 1) queryHeld.wait();
  };
  struct Release {  // also when an assertion ends the test early
    std::latch& held;
    bool done = false;
    void Now() {
      if (!done) held.count_down();
      done = true;
    }
    ~Release() { Now(); }
  } release{queryHeld};
  ASSERT_EQ(scan.StartScanCommand(), 0);
  ASSERT_TRUE(test::PumpUntil([this] { return threads.NameQueryExists(); }));

  CPing ping(threads);
  std::optional<int32_t> pinged;
  QObject::connect(&ping, &CPing::Finished, [&pinged](int32_t r) { pinged = r; });
  ping.SetCommandLine(
      [&](const std::string&) { return std::vector<std::string>{script, Path("ping.fds")}; });
  ASSERT_EQ(ping.StartPing("10.77.0.5"), 0);
  ASSERT_TRUE(test::PumpUntil([&pinged] { return pinged.has_value(); }));
  EXPECT_EQ(*pinged, 0);

  CItemNode node;
  node.ipAddress = "10.77.0.5";
  node.remoteCommand = script + " " + Path("remote.fds");
  ASSERT_TRUE(RunRemoteConnection(node).started);

  for (const char* listing : {"ping.fds", "remote.fds"}) {
    std::optional<std::set<int>> fds = AwaitListing(Path(listing));
    ASSERT_TRUE(fds) << listing << " was never written";
    EXPECT_FALSE(fds->empty()) << listing;
    for (int fd : *fds) EXPECT_LE(fd, 3) << listing << " lists descriptor " << fd;
  }
  // Everything the program itself opened meanwhile is close-on-exec.
  std::set<int> opened = InheritableDescriptors();
  for (int fd : before) opened.erase(fd);
  EXPECT_EQ(opened, std::set<int>{leaked});
  close(leaked);
  release.Now();
  EXPECT_TRUE(test::PumpUntil([this] { return finished; }));
}

TEST(DetachedProgramTest, TrueOnlyWhenTheProgramRuns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string notExecutable = dir.filePath("plain").toStdString();
  std::ofstream(notExecutable) << "#!/bin/sh\n";
  struct Case {
    std::vector<std::string> words;
    bool started;
  } cases[] = {
      {{"/bin/true"}, true},
      {{"true", "ignored"}, true},  // found on PATH, as a shell would
      {{notExecutable}, false},     // the exec itself fails, in the started process
      {{"/nonexistent/program"}, false},
      {{"hw-no-such-program"}, false},
      {{""}, false},
      {{}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartDetachedProgram(c.words), c.started) << (c.words.empty() ? "(none)" : c.words[0]);
}

}  // namespace
}  // namespace hw
