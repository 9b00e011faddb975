// Peak memory and load time of a large profile: writes a profile of COUNT nodes (one in ten
// watched with two items), then runs `hostwarden-cli nodes` over it and the main window loading
// it, each in a process of its own so that each peak is its own.
//   profile_memory_bench CLI_PATH [COUNT]      (COUNT: 60000 unless given)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/globaldata.h"
#include "core/uiqueue.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "net/addresstext.h"
#include "net/startup.h"
#include "net/threadmanager.h"
#include "ui/mainframe.h"

namespace {

using namespace hw;

constexpr uint32_t kBase = 0x0A4D0000;  // 10.77.0.0/16

std::string Mac(uint32_t i) {
  char text[20];
  std::snprintf(text, sizeof text, "02:48:57:%02X:%02X:%02X", (i >> 16) & 255, (i >> 8) & 255, i & 255);
  return text;
}

// Nodes as an office keeps them: names and workgroups from the name query, a memo on some,
// watch with two services on one in ten.
int WriteProfile(const std::string& dir, uint32_t count) {
  CDataTree store;
  CProfileFiles files(store, dir);
  for (uint32_t i = 1; i <= count; ++i) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = HostToAddrText(kBase + i);
    node->macAddress = Mac(i);
    node->computerName = "PC-" + std::to_string(i);
    node->workgroup = "WORKGROUP" + std::to_string(i % 16);
    if (i % 4 == 0) node->hostName = "pc-" + std::to_string(i) + ".office.example";
    if (i % 8 == 0) node->memo = "2F east, desk " + std::to_string(i % 100);
    if (i % 10 == 0) {
      node->watchEnabled = 1;
      node->ResizeWatchItems(2);
      node->watchItems[0].port = 22;
      node->watchItems[1].port = 445;
    }
    store.AddNode(std::move(node));
  }
  auto segment = std::make_unique<CItemIpSegment>();
  segment->networkAddress = "10.77.0.0";
  segment->netmask = "255.255.0.0";
  store.AddSegment(std::move(segment));
  return files.SaveAll();
}

// Runs argv with stdout to /dev/null; its peak resident set in MB and wall time in ms.
bool Measure(const std::vector<std::string>& argv, double& peakMb, double& wallMs) {
  std::fflush(stdout);  // or the child's stdout would write it again
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (FILE* null = std::freopen("/dev/null", "w", stdout); !null) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The window's part, in the child: the main window as the program builds it, loaded from dir,
// shown and its queued work run; prints the load time on stderr.
int RunWindow(int argc, char** argv, const std::string& dir) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CGlobalDataStorage gds;
  if (InitialiseGlobalState(gds, QCoreApplication::applicationFilePath().toStdString()) != 0) return 1;
  QElapsedTimer timer;
  timer.start();
  CDataTree tree;
  CProfileFiles files(tree, dir);
  CThreadManager threads;
  ui::CMainFrame frame(gds, tree, files, threads);
  frame.show();
  QCoreApplication::processEvents();
  FlushPostedCalls();
  std::fprintf(stderr, "window load: %lld ms, %d nodes\n", static_cast<long long>(timer.elapsed()),
               tree.nodes.Count());
  return tree.nodes.Count() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--window") == 0) return RunWindow(argc, argv, argv[2]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: profile_memory_bench CLI_PATH [COUNT]\n");
    return 2;
  }
  const uint32_t count = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 60000;
  if (count == 0 || count > 65534) {
    std::fprintf(stderr, "COUNT: 1..65534\n");
    return 2;
  }
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/";
  if (WriteProfile(path, count) != 0) {
    std::fprintf(stderr, "the profile could not be written in %s\n", path.c_str());
    return 1;
  }
  // The window's settings and data directory stay inside the temporary directory.
  setenv("XDG_CONFIG_HOME", (path + "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (path + "data").c_str(), 1);
  double peak = 0, wall = 0;
  if (!Measure({argv[1], "--dir", path, "nodes"}, peak, wall)) {
    std::fprintf(stderr, "hostwarden-cli nodes failed\n");
    return 1;
  }
  std::printf("cli nodes: %u nodes, peak %.1f MB, %.0f ms\n", count, peak, wall);
  if (!Measure({"/proc/self/exe", "--window", path}, peak, wall)) {
    std::fprintf(stderr, "the window did not load the profile\n");
    return 1;
  }
  std::printf("window: %u nodes, peak %.1f MB, %.0f ms\n", count, peak, wall);
  return 0;
}
