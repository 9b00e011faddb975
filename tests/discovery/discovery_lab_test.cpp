// The scan and the name query on the live path, inside the namespace lab: real ARP replies
// from the test hosts' kernels, real node-status answers from nmbd.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "core/globaldata.h"
#include "core/clock.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/networkscan.h"
#include "model/profilefiles.h"
#include "model/profilereader.h"
#include "eventpump.h"
#include "labfixture.h"
#include "net/startup.h"

namespace hw {
namespace {

using Kind = ScanEvent::Kind;
using lab::Hosts;
using lab::Scanner;

constexpr int kHosts = 40;
constexpr int kNetbios = 6;
constexpr int kMdns = 10;  // hosts 1..6 answer NetBIOS and multicast DNS, 7..10 only the latter
constexpr int kDns = 14;   // hosts 11..14 have only a PTR record

class LabScan : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
    ASSERT_TRUE(gds.SelectedPair());
    ASSERT_EQ(gds.SelectedPair()->adapterName, lab::kScannerInterface);
    SetOutputSink([this](const std::string& text) { log += text; });
    QObject::connect(&scan, &CNetworkScan::Event, [this](const ScanEvent& e) {
      events.push_back(e);
      if (e.kind == Kind::SweepDone) swept = std::chrono::steady_clock::now();
      if (e.finished) ended = std::chrono::steady_clock::now();
    });
  }
  void TearDown() override { SetOutputSink({}); }

  std::vector<ScanEvent> Scan() {
    events.clear();
    EXPECT_EQ(scan.StartScanCommand(), 0);
    EXPECT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; },
                                std::chrono::seconds(60)));
    return events;
  }
  static std::map<std::string, int> Count(const std::vector<ScanEvent>& events, Kind kind) {
    std::map<std::string, int> counts;
    for (const ScanEvent& e : events)
      if (e.kind == kind) ++counts[e.address];
    return counts;
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  std::vector<ScanEvent> events;
  std::chrono::steady_clock::time_point swept, ended;  // of the last scan
  std::string log;
};

TEST_F(LabScan, EveryHostOnceLocalFirstThenNamesAndWorkgroups) {
  std::vector<ScanEvent> run = Scan();
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.front().kind, Kind::New);
  EXPECT_EQ(run.front().address, Scanner().ip);
  std::map<std::string, int> found = Count(run, Kind::New);
  EXPECT_EQ(found.size(), Hosts().size());
  for (const lab::LabHost& h : Hosts()) {
    EXPECT_EQ(found[h.ip], 1) << h.ip;
    CItemNode* node = store.nodes.FindByKey(h.ip.c_str());
    ASSERT_NE(node, nullptr) << h.ip;
    std::string mac = h.mac;
    for (char& c : mac) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(node->macAddress, mac) << h.ip;
    EXPECT_EQ(node->computerName, h.netbiosName) << h.ip;
    EXPECT_EQ(node->workgroup, h.workgroup) << h.ip;
    if (!h.workgroup.empty()) {
      EXPECT_NE(store.workgroups.FindByKey(h.workgroup.c_str()), nullptr);
    }
  }
  EXPECT_EQ(scan.NewNodeCount(), kHosts + 1);
  EXPECT_EQ(run.back().kind, Kind::QueryDone);
  EXPECT_EQ(run.back().message, std::to_string(kHosts + 1) + " 件の新規ノードを検出しました");
  EXPECT_FALSE(threads.CaptureExists());
}

TEST_F(LabScan, SecondScanFindsNoNewNode) {
  Scan();
  std::vector<ScanEvent> second = Scan();
  EXPECT_TRUE(Count(second, Kind::New).empty());
  EXPECT_EQ(Count(second, Kind::Up).size(), Hosts().size());
  EXPECT_EQ(second.back().message, "新たなノードは見つかりませんでした。");
}

TEST_F(LabScan, MovedDhcpNodeIsFollowedAndItsFixedTwinYieldsANewNode) {
  Scan();
  const lab::LabHost host = Hosts()[10];
  const std::string newIp = "10.77.0.150";
  CItemNode* node = store.nodes.FindByKey(host.ip.c_str());
  ASSERT_NE(node, nullptr);
  node->dhcpAssigned = 1;
  auto twin = std::make_unique<CItemNode>();
  twin->ipAddress = "10.77.0.149";
  twin->macAddress = node->macAddress;
  store.AddNode(std::move(twin));
  ASSERT_EQ(lab::LabCommand({"move", std::to_string(host.index), newIp}), 0);
  log.clear();

  std::vector<ScanEvent> second = Scan();
  ASSERT_EQ(lab::LabCommand({"move", std::to_string(host.index), host.ip}), 0);
  EXPECT_EQ(Count(second, Kind::Moved), (std::map<std::string, int>{{newIp, 1}}));
  EXPECT_EQ(node->ipAddress, newIp);
  std::string sentence = "(" + std::string(node->macAddress) + ") のIPが " + host.ip +
                         " から " + newIp + " へ変更されました！";
  EXPECT_NE(log.find("DHCPノードのIPアドレスが変更されました。\r\n  " + sentence), std::string::npos)
      << log;
  EXPECT_EQ(Count(second, Kind::New), (std::map<std::string, int>{{newIp, 1}}));
  EXPECT_EQ(second.back().message, "1 件の新規ノードを検出しました");
}

TEST_F(LabScan, EarlyAbortStopsTheSweepWithoutNameQuery) {
  ASSERT_EQ(scan.StartScanCommand(), 0);
  scan.Abort();
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));
  EXPECT_EQ(events.back().kind, Kind::SweepDone);
  EXPECT_TRUE(events.back().stoppedEarly);
  EXPECT_EQ(events.back().message, "処理を中断しました。");
  EXPECT_TRUE(Count(events, Kind::NameApplied).empty());
  EXPECT_LT(Count(events, Kind::New).size(), Hosts().size());
  EXPECT_FALSE(threads.NameQueryExists());
}

// The host-name part of the scans below; what a scan's name phase may take at most: the
// NetBIOS pacing and the longer tail, then one receive time-out, or the wait for reverse DNS
// (which runs from the start) if that is longer. The multicast questions go out beside the
// first NetBIOS request.
class LabHostNames : public LabScan {
 protected:
  std::chrono::milliseconds NamePhaseBound() const {
    const NameQueryOptions options;
    const auto netbios = options.pacing * (kHosts + 1) + std::chrono::milliseconds(options.tailMs);
    const auto tails = std::max<std::chrono::milliseconds>(netbios, std::chrono::milliseconds(options.mdnsTailMs));
    return std::max<std::chrono::milliseconds>(tails + std::chrono::milliseconds(options.receiveTimeoutMs),
                                               options.reverseBudget);
  }
  // The time from the end of the sweep to the end of the scan.
  std::chrono::milliseconds TimedScan() {
    Scan();
    return std::chrono::duration_cast<std::chrono::milliseconds>(ended - swept);
  }
  void ExpectHostNames(bool withDns) {
    for (const lab::LabHost& h : Hosts()) {
      const CItemNode* node = store.nodes.FindByKey(h.ip.c_str());
      const CItemNewNode* newNode = store.newNodes.FindByKey(h.ip.c_str());
      ASSERT_TRUE(node && newNode) << h.ip;
      const std::string expected = !h.mdnsName.empty() ? h.mdnsName : withDns ? h.dnsName : "";
      EXPECT_EQ(node->hostName, expected) << h.ip;
      EXPECT_EQ(newNode->hostName, expected) << h.ip;
      EXPECT_EQ(node->computerName, h.netbiosName) << h.ip;
    }
  }
};

TEST_F(LabHostNames, MulticastThenReverseDnsNameTheHostsWithinThePacingAndOneTimeOut) {
  const std::chrono::milliseconds took = TimedScan();
  ExpectHostNames(true);
  EXPECT_EQ(events.back().message, std::to_string(kHosts + 1) + " 件の新規ノードを検出しました");
  std::printf("name phase %lld ms, what it may take %lld ms\n", static_cast<long long>(took.count()),
              static_cast<long long>(NamePhaseBound().count()));
  EXPECT_LE(took, 10 * NamePhaseBound());
}

// A DNS server that never answers costs no more than the reverse DNS budget: the multicast
// names still come, the reverse ones are given up. Its stall (30 s a try, 5 tries) lies far
// beyond the test's bound, ten times what the phase may take.
TEST_F(LabHostNames, ASilentDnsServerDoesNotStallTheEndOfTheScan) {
  const std::string conf = lab::ScannerResolvConf();
  std::optional<std::string> saved = ReadWholeFile(conf);
  ASSERT_TRUE(saved) << conf;
  {
    FILE* f = std::fopen(conf.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("nameserver 10.77.0.250\noptions timeout:30 attempts:5\n", f);  // no host there
    std::fclose(f);
  }
  const std::chrono::milliseconds took = TimedScan();
  FILE* f = std::fopen(conf.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(saved->c_str(), f);
  std::fclose(f);
  ExpectHostNames(false);
  EXPECT_LE(took, 10 * NamePhaseBound());
}

// Sends to a lab host's silent TCP port as fast as it takes the bytes, until stopped.
class CBulkUpload {
 public:
  CBulkUpload(const std::string& ip, uint16_t port) : thread_([this, ip, port] { Send(ip, port); }) {}
  ~CBulkUpload() { Stop(); }
  // Waits until the first bytes are out; false when the connection failed.
  bool WaitStarted() {
    std::unique_lock lock(mutex_);
    started_.wait_for(lock, std::chrono::seconds(10), [this] { return state_ != 0; });
    return state_ == 1;
  }
  // Ends the upload; the bytes it sent.
  long long Stop() {
    run_.store(0);
    if (thread_.joinable()) thread_.join();
    return sent_;
  }

 private:
  void Send(const std::string& ip, uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, ip.c_str(), &to.sin_addr);
    bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (connected) {
      CStopCallback cut(run_, [fd] { shutdown(fd, SHUT_RDWR); });  // ends a blocked send
      std::vector<char> chunk(1 << 16, 'x');
      for (ssize_t n; run_.load() && (n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL)) > 0;) {
        sent_ += n;
        SetState(1);
      }
    }
    SetState(-1);
    if (fd >= 0) close(fd);
  }
  void SetState(int state) {
    {
      std::lock_guard lock(mutex_);
      if (state_ == 0) state_ = state;
    }
    started_.notify_all();
  }

  CRunFlag run_{1};
  std::mutex mutex_;
  std::condition_variable started_;
  int state_ = 0;  // 1 sending, -1 failed or ended
  std::atomic<long long> sent_{0};
  std::thread thread_;
};

// With segmentation offload, a bulk upload from the scanner hands a capture on its interface
// frames of up to 64 KB, each of which the consumers would log as too long. The capture's
// kernel filter keeps them out, and the scan still finds every host.
TEST_F(LabScan, BulkUploadDuringTheSweepLogsNoOverlongFrame) {
  CBulkUpload upload(Hosts().at(1).ip, lab::kSilentPort);
  ASSERT_TRUE(upload.WaitStarted()) << "no connection to " << Hosts().at(1).ip;
  ASSERT_EQ(scan.StartScanCommand(), 0);
  auto swept = [this] {
    return std::any_of(events.begin(), events.end(),
                       [](const ScanEvent& e) { return e.kind == Kind::SweepDone || e.finished; });
  };
  ASSERT_TRUE(test::PumpUntil(swept, std::chrono::seconds(60)));
  const long long bytes = upload.Stop();
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; },
                              std::chrono::seconds(60)));
  std::printf("uploaded %.1f MB during the sweep\n", bytes / 1e6);
  EXPECT_GT(bytes, 10'000'000) << "too little traffic beside the sweep to prove anything";
  const std::string overlong = ResultText(rc::FrameTooLong);
  size_t lines = 0;
  for (size_t at = log.find(overlong); at != std::string::npos; at = log.find(overlong, at + 1)) ++lines;
  EXPECT_EQ(lines, 0u) << "lines of the overlong-frame message \"" << overlong << "\" in the log";
  std::map<std::string, int> found = Count(events, Kind::New);
  EXPECT_EQ(found.size(), Hosts().size());
  for (const lab::LabHost& h : Hosts()) EXPECT_EQ(found[h.ip], 1) << h.ip;
  EXPECT_EQ(events.back().message, std::to_string(kHosts + 1) + " 件の新規ノードを検出しました");
}

// The headless front end end to end: prints every host, saves a profile that reads back.
TEST(LabCli, ScanPrintsEveryHostAndSavesTheProfile) {
  QTemporaryDir dir;
  std::string command = std::string(HW_CLI) + " --dir " + dir.path().toStdString() +
                        " scan --save 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::map<std::string, int> fresh;
  std::set<std::string> hostLines;
  std::string lastMessage;
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    std::string text(line);
    if (text.rfind("new\t", 0) == 0) ++fresh[text.substr(4, text.find('\t', 4) - 4)];
    if (text.find("\thost\t") != std::string::npos) hostLines.insert(text);
    if (text.rfind("message\t", 0) == 0) lastMessage = text;
  }
  EXPECT_EQ(pclose(out), 0);
  EXPECT_EQ(fresh.size(), Hosts().size());
  for (const lab::LabHost& h : Hosts()) EXPECT_EQ(fresh[h.ip], 1) << h.ip;
  EXPECT_EQ(lastMessage, "message\tスキャン結果\t" + std::to_string(kHosts + 1) + " 件の新規ノードを検出しました\n");
  std::set<std::string> expectedHostLines;
  for (const lab::LabHost& h : Hosts())
    if (!h.mdnsName.empty() || !h.dnsName.empty())
      expectedHostLines.insert("name\t" + h.ip + "\thost\t" + (h.mdnsName.empty() ? h.dnsName : h.mdnsName) + "\n");
  EXPECT_EQ(hostLines, expectedHostLines);
  CDataTree saved;
  CProfileFiles savedFiles(saved, dir.path().toStdString());
  savedFiles.LoadAll();
  EXPECT_EQ(saved.nodes.Count(), kHosts + 1);
  EXPECT_EQ(saved.nodes.FindByKey(Hosts()[1].ip)->computerName, Hosts()[1].netbiosName);
}

// The JSON table names each host's maker by the longest registered block of its MAC, and
// flags the locally administered ones.
TEST(LabCli, ScanAsJsonNamesTheMakerOfEachHostsBlock) {
  QTemporaryDir dir;
  std::string command = std::string(HW_CLI) + " --dir " + dir.path().toStdString() +
                        " scan --format json 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  QByteArray text;
  char chunk[4096];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, out)) text.append(chunk, static_cast<qsizetype>(n));
  EXPECT_EQ(pclose(out), 0);
  QJsonParseError error;
  const QJsonArray nodes = QJsonDocument::fromJson(text, &error).array();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
  ASSERT_EQ(nodes.size(), static_cast<int>(Hosts().size()));
  std::map<std::string, QJsonObject> byIp;
  for (const QJsonValue& node : nodes) byIp[node["ip"].toString().toStdString()] = node.toObject();
  int registered = 0;
  for (const lab::LabHost& h : Hosts()) {
    const QJsonObject& node = byIp[h.ip];
    EXPECT_EQ(node["mac"].toString().toLower().toStdString(), h.mac) << h.ip;
    // The lab's registered blocks: a 36-bit and a 28-bit block inside the registration
    // authority's 24-bit ones, and a 24-bit block.
    std::string maker = "ランダムMAC";
    if (h.mac.rfind("70:b3:d5:f2:f", 0) == 0) maker = "TELEPLATFORMS";
    if (h.mac.rfind("20:85:93:b", 0) == 0) maker = "IOG Products LLC";
    if (h.mac.rfind("00:1b:21", 0) == 0) maker = "Intel Corporate";
    registered += maker != "ランダムMAC";
    EXPECT_EQ(node["vendor"].toString().toStdString(), maker) << h.ip << " " << h.mac;
  }
  EXPECT_GE(registered, 3);
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  // Host 1 also takes TCP, for the bulk upload.
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .netbios = hw::kNetbios, .tcp = 1,
                                           .mdns = hw::kMdns, .dns = hw::kDns});
}
