// The capture helper on the lab's interface: it sends nothing but the interface's own ARP
// requests, holds no capability once the device is open, keeps its packet socket to itself and
// ends with its parent's socket.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capturehelper/helperprotocol.h"
#include "labfixture.h"
#include "net/capability.h"
#include "net/framedevice.h"
#include "net/frames.h"

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;
using lab::Hosts;
using lab::Scanner;

// Every frame the device hands over until the deadline.
std::vector<std::vector<uint8_t>> Collect(IFrameDevice& capture, std::chrono::milliseconds span) {
  std::vector<std::vector<uint8_t>> frames;
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    const uint8_t* data = nullptr;
    size_t length = 0;
    if (capture.Next(&data, &length) == 1) frames.emplace_back(data, data + length);
  }
  return frames;
}

bool SentFrom(const std::vector<uint8_t>& frame, const Ipv4Bytes& sender, const Ipv4Bytes& target) {
  return frame.size() >= kArpFrameLength && frame[21] == 1 &&
         std::equal(sender.begin(), sender.end(), frame.begin() + 28) &&
         std::equal(target.begin(), target.end(), frame.begin() + 38);
}

TEST(LabCaptureHelper, SendsOnlyTheInterfacesOwnArpRequests) {
  std::string error;
  std::unique_ptr<IFrameDevice> capture = FrameDevices().Open(lab::kScannerInterface, 0, error);
  std::unique_ptr<IFrameDevice> sender = FrameDevices().Open(lab::kScannerInterface, 0, error);
  ASSERT_TRUE(capture && sender) << error;
  const Ipv4Bytes gateway{10, 77, 0, 254};
  const Ipv4Bytes target = Hosts().at(1).Address();
  MacBytes foreignMac = Scanner().MacBytes();
  foreignMac[5] ^= 0x01;
  ArpFrame poison = BuildArpRequest(Scanner().MacBytes(), gateway, target);
  ArpFrame spoofed = BuildArpRequest(foreignMac, Scanner().Address(), target);
  std::vector<uint8_t> ipv4(60, 0);
  std::fill_n(ipv4.begin(), 6, 0xFF);
  ipv4[12] = 0x08;
  struct Refused {
    const char* what;
    const uint8_t* data;
    size_t length;
    const char* reason;
  } refused[] = {
      {"a request claiming another address", poison.data(), poison.size(), "sender address"},
      {"a request from another MAC", spoofed.data(), spoofed.size(), "sender MAC"},
      {"an IPv4 frame", ipv4.data(), ipv4.size(), "42 bytes"},
  };
  for (const Refused& r : refused) {
    EXPECT_NE(sender->Send(r.data, r.length), 0) << r.what;
    EXPECT_NE(sender->LastError().find(r.reason), std::string::npos) << r.what << ": " << sender->LastError();
  }
  ArpFrame own = BuildArpRequest(Scanner().MacBytes(), Scanner().Address(), target);
  EXPECT_EQ(sender->Send(own.data(), own.size()), 0) << sender->LastError();

  std::vector<std::vector<uint8_t>> frames = Collect(*capture, std::chrono::milliseconds(1000));
  auto count = [&](const Ipv4Bytes& from) {
    return std::count_if(frames.begin(), frames.end(),
                         [&](const auto& f) { return SentFrom(f, from, target); });
  };
  EXPECT_EQ(count(Scanner().Address()), 1) << "the allowed request is on the wire";
  EXPECT_EQ(count(gateway), 0) << "the refused one never was";
  bool answered = std::any_of(frames.begin(), frames.end(), [&](const auto& f) {
    return f.size() >= kArpFrameLength && f[21] == 2 && std::equal(target.begin(), target.end(), f.begin() + 28);
  });
  EXPECT_TRUE(answered);
}

// An address added to the interface while it is open may be used, and one removed may not,
// once the helper's second of trust in what it read has passed.
TEST(LabCaptureHelper, FollowsTheInterfacesAddressesWhileOpen) {
  std::string error;
  std::unique_ptr<IFrameDevice> sender = FrameDevices().Open(lab::kScannerInterface, 0, error);
  ASSERT_TRUE(sender) << error;
  const Ipv4Bytes extra{10, 77, 0, 250};
  ArpFrame fromExtra = BuildArpRequest(Scanner().MacBytes(), extra, Hosts().at(1).Address());
  const std::string address = std::string("10.77.0.250/24 dev ") + lab::kScannerInterface;
  const auto trusted = std::chrono::milliseconds(1100);
  EXPECT_NE(sender->Send(fromExtra.data(), fromExtra.size()), 0);
  ASSERT_EQ(std::system(("ip addr add " + address).c_str()), 0);
  std::this_thread::sleep_for(trusted);
  EXPECT_EQ(sender->Send(fromExtra.data(), fromExtra.size()), 0) << sender->LastError();
  ASSERT_EQ(std::system(("ip addr del " + address).c_str()), 0);
  std::this_thread::sleep_for(trusted);
  EXPECT_NE(sender->Send(fromExtra.data(), fromExtra.size()), 0);
}

// Socket inodes of this process's descriptors, and those of every packet socket on the system.
std::set<std::string> OwnSocketInodes() {
  std::set<std::string> inodes;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    std::string target = std::filesystem::read_symlink(e.path(), ec).string();
    if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
  }
  return inodes;
}

std::set<std::string> PacketSocketInodes() {
  std::ifstream in("/proc/net/packet");
  std::string line;
  std::getline(in, line);  // header: sk RefCnt Type Proto Iface R Rmem User Inode
  std::set<std::string> inodes;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    for (int i = 0; i < 9 && fields >> field; ++i) {
    }
    inodes.insert(field);
  }
  return inodes;
}

TEST(LabCaptureHelper, ThisProcessHoldsNoPacketSocket) {
  std::string error;
  std::unique_ptr<IFrameDevice> capture = FrameDevices().Open(lab::kScannerInterface, 0, error);
  ASSERT_TRUE(capture) << error;
  std::set<std::string> packet = PacketSocketInodes();
  EXPECT_FALSE(packet.empty()) << "the helper's socket is listed";
  for (const std::string& inode : OwnSocketInodes()) EXPECT_EQ(packet.count(inode), 0u) << inode;
}

std::string StatusField(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(name + ":")) return line.substr(line.find_first_not_of(" \t", name.size() + 1));
  return {};
}

// Started by hand, as the engine starts it, to watch the process itself.
TEST(LabCaptureHelper, DropsEveryCapabilityOnceOpenAndEndsWithItsParentsSocket) {
  int control[2], frames[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, control), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, frames), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, control[1], helper::kControlFd);
  posix_spawn_file_actions_adddup2(&actions, frames[1], helper::kFramesFd);
  const std::string path = CaptureHelperPath();
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--device"),
                  const_cast<char*>(lab::kScannerInterface), nullptr};
  char* env[] = {nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(control[1]);
  close(frames[1]);

  pollfd p{control[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 10000), 1) << "no answer from the helper within 10 s";
  char answer[256];
  ASSERT_GT(recv(control[0], answer, sizeof answer, 0), 0);
  EXPECT_EQ(answer[0], static_cast<char>(helper::Kind::Opened));
  EXPECT_EQ(StatusField(pid, "CapEff"), "0000000000000000");
  EXPECT_EQ(StatusField(pid, "CapPrm"), "0000000000000000");
  EXPECT_EQ(StatusField(pid, "NoNewPrivs"), "1");

  close(control[0]);
  int status = 0;
  pid_t done = 0;
  for (auto end = Clock::now() + std::chrono::seconds(5); done == 0 && Clock::now() < end;) {
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) poll(nullptr, 0, 10);
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the helper did not end within 5 s of its parent's socket closing";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == helper::kExitOk) << status;
  close(frames[0]);
}

}  // namespace
}  // namespace hw
