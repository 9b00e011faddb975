#include "labfixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace hw::lab {
namespace {

constexpr const char* kInsideVar = "HW_LAB_INSIDE";
constexpr const char* kNameVar = "HW_LAB_NAME";

std::vector<LabHost> g_hosts;

std::string OwnExecutable() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The lab's name: the binary's name, after the tag HW_LAB_TAG gives (so that two checkouts can
// run the same suite at once), reduced to what the script accepts.
std::string NameFor(const std::string& executable) {
  const char* tag = std::getenv("HW_LAB_TAG");
  std::string name;
  for (char c : (tag ? tag : "") + executable.substr(executable.find_last_of('/') + 1))
    if (std::isalnum(static_cast<unsigned char>(c))) name += static_cast<char>(std::tolower(c));
  return name.substr(0, 24);
}

std::string LabName() {
  const char* name = std::getenv(kNameVar);
  return name ? name : "lab";
}

int RunAndWait(const std::vector<std::string>& args) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Script(std::vector<std::string> args) {
  args.insert(args.begin(), {HW_LAB_SCRIPT, "--name", LabName()});
  return args;
}

void LoadHosts() {
  std::string command = std::string(HW_LAB_SCRIPT) + " --name " + LabName() + " status";
  std::string text;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, f)) text += buf;
    pclose(f);
  }
  g_hosts = ParseStatus(text);
}

class SkipAll : public ::testing::Environment {
 public:
  void SetUp() override { GTEST_SKIP() << "lab tests need root and network namespaces"; }
};

int RunHere(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv(kInsideVar)) {
    LoadHosts();
    if (g_hosts.empty()) {
      std::fprintf(stderr, "lab: no host table\n");
      return 1;
    }
  } else {
    ::testing::AddGlobalTestEnvironment(new SkipAll);
  }
  return RUN_ALL_TESTS();
}

}  // namespace

std::array<uint8_t, 4> LabHost::Address() const {
  std::array<uint8_t, 4> a{};
  unsigned b[4] = {};
  if (std::sscanf(ip.c_str(), "%u.%u.%u.%u", &b[0], &b[1], &b[2], &b[3]) == 4)
    for (int i = 0; i < 4; ++i) a[i] = static_cast<uint8_t>(b[i]);
  return a;
}

std::array<uint8_t, 6> LabHost::MacBytes() const {
  std::array<uint8_t, 6> m{};
  unsigned b[6] = {};
  if (std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) == 6)
    for (int i = 0; i < 6; ++i) m[i] = static_cast<uint8_t>(b[i]);
  return m;
}

std::vector<LabHost> ParseStatus(const std::string& text) {
  std::vector<LabHost> hosts;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() < 7) continue;
    auto dashless = [](const std::string& s) { return s == "-" ? std::string() : s; };
    std::vector<std::string> ipv6;
    std::istringstream addresses(f.size() > 9 ? dashless(f[9]) : "");
    for (std::string a; std::getline(addresses, a, ',');) ipv6.push_back(a);
    hosts.push_back({std::atoi(f[0].c_str()), f[1], f[2], f[3], dashless(f[4]), dashless(f[5]),
                     f[6] == "tcp", f.size() > 8 ? dashless(f[7]) : "", f.size() > 8 ? dashless(f[8]) : "",
                     ipv6});
  }
  return hosts;
}

const std::vector<LabHost>& Hosts() { return g_hosts; }

std::string ScannerResolvConf() { return "/etc/netns/" + Scanner().ns + "/resolv.conf"; }
const LabHost& Scanner() { return g_hosts.at(0); }

int LabCommand(const std::vector<std::string>& args) {
  int status = RunAndWait(Script(args));
  LoadHosts();
  return status;
}

int RunLabTests(int argc, char** argv, const LabOptions& options) {
  if (std::getenv(kInsideVar) || geteuid() != 0) return RunHere(argc, argv);
  std::string self = OwnExecutable();
  setenv(kNameVar, NameFor(self).c_str(), 1);
  int up = RunAndWait(Script({"up", "--hosts", std::to_string(options.hosts), "--segment",
                              options.segment, "--netbios", std::to_string(options.netbios),
                              "--tcp", std::to_string(options.tcp), "--mdns",
                              std::to_string(options.mdns), "--dns", std::to_string(options.dns),
                              "--ipv6", std::to_string(options.ipv6), "--ula", std::to_string(options.ula),
                              "--echo-drop", std::to_string(options.echoDrop)}));
  if (up != 0) {
    std::fprintf(stderr, "lab: bringing the lab up failed (%d)\n", up);
    return 1;
  }
  setenv(kInsideVar, "1", 1);
  std::vector<std::string> inner = Script({"exec", "--", self});
  inner.insert(inner.end(), argv + 1, argv + argc);
  int result = RunAndWait(inner);
  unsetenv(kInsideVar);
  RunAndWait(Script({"down"}));
  return result;
}

}  // namespace hw::lab
