// The ARP guard on the live path, inside the namespace lab: gratuitous ARP replies sent from
// the test hosts' own interfaces, heard by the guard's capture on the scanner's interface.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdio>
#include <optional>

#include "guardlab.h"
#include "model/profilefiles.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Kind = GuardEvent::Kind;
using lab::Hosts;

// Each test has hosts of its own.
constexpr int kHosts = 9;
constexpr int kSpeaker = 1;
constexpr int kGateway = 2;
constexpr int kClaimer = 3;
constexpr int kFlipA = 4;
constexpr int kFlipB = 5;
constexpr int kDhcpHost = 6;
constexpr int kCliSpeaker = 7;
constexpr int kCliGateway = 8;
constexpr int kCliClaimer = 9;

const lab::LabHost& Host(int index) { return Hosts().at(index); }
std::string Index(int host) { return std::to_string(host); }
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// An address of the lab's segment that no host holds, by its last byte.
std::string FreeAddress(int last) {
  const std::string& scanner = lab::Scanner().ip;
  return scanner.substr(0, scanner.rfind('.') + 1) + std::to_string(last);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
bool SameMac(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// The host as a profile node (the profile keeps MACs in upper case).
std::unique_ptr<CItemNode> NodeOf(const lab::LabHost& host, bool dhcp = false) {
  auto node = std::make_unique<CItemNode>();
  node->ipAddress = host.ip;
  node->macAddress = Upper(host.mac);
  node->dhcpAssigned = dhcp ? 1 : 0;
  return node;
}

// Runs the lab command (the host table is read again: a reference into it goes stale).
void Lab(const std::vector<std::string>& args) {
  ASSERT_EQ(lab::LabCommand(args), 0) << args.front();
}

class LabGuard : public test::GuardLab {
 protected:
  void SetUp() override {
    GuardLab::SetUp();
    QObject::connect(&scan, &CNetworkScan::SweepRunning, [this](bool running) { swept |= running; });
  }

  // Waits up to limit for an event the test looks for (after the lab command that should
  // bring it); the time it took, or nothing when none came.
  template <class Pred>
  std::optional<Clock::duration> Until(Pred found, std::chrono::milliseconds limit) {
    const Clock::time_point sent = Clock::now();
    if (!test::PumpUntil([&] { return std::any_of(events.begin(), events.end(), found); }, limit))
      return std::nullopt;
    return Clock::now() - sent;
  }
  // Lets the frames heard so far reach the UI thread: the guard has taken at least frames of
  // them, and what it posted for them has run.
  void Settle(uint64_t frames) {
    ASSERT_TRUE(test::PumpUntil([&] { return guard.FramesHeard() >= frames; }, 10s))
        << guard.FramesHeard() << " of " << frames << " frames heard";
    test::PumpUntil([] { return false; }, 300ms);
  }

  // The events so far, one a line, for a failure's message.
  std::string Told() const {
    static const char* const kKinds[] = {"new", "moved", "alarm", "started", "stopped"};
    std::string text;
    for (const GuardEvent& e : events) {
      text += std::string(kKinds[static_cast<int>(e.kind)]) + " " + e.address + " " + e.mac + " " + e.oldAddress;
      if (e.kind == Kind::Alarm) text += " " + std::string(AlarmKindName(e.alarm.kind)) + " " + e.alarm.otherMac;
      text += "\n";
    }
    return text;
  }
  std::vector<GuardAlarm> Alarms(GuardAlarmKind kind) const {
    std::vector<GuardAlarm> out;
    for (const GuardEvent& e : events)
      if (e.kind == Kind::Alarm && e.alarm.kind == kind) out.push_back(e.alarm);
    return out;
  }

  bool swept = false;
};

TEST_F(LabGuard, AHostThatStartsSpeakingIsListedWithinASecondWithoutASweep) {
  Start();
  const lab::LabHost host = Host(kSpeaker);
  Lab({"announce", Index(kSpeaker)});
  auto took = Until([&](const GuardEvent& e) { return e.kind == Kind::New && e.address == host.ip; }, 1000ms);
  ASSERT_TRUE(took) << "no new node for " << host.ip << " within 1 s";
  std::printf("new node listed %.1f ms after the announcing command returned\n", Ms(*took));
  const auto fresh = std::find_if(events.begin(), events.end(), [&](const GuardEvent& e) {
    return e.kind == Kind::New && e.address == host.ip;
  });
  EXPECT_TRUE(SameMac(fresh->mac, host.mac)) << fresh->mac;
  const CItemNode* node = store.nodes.FindByKey(host.ip.c_str());
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(SameMac(node->macAddress, host.mac)) << node->macAddress;
  EXPECT_NE(store.newNodes.FindByKey(host.ip.c_str()), nullptr);
  EXPECT_FALSE(swept) << "the guard swept the segment";
  EXPECT_EQ(Count(Kind::Alarm), 0) << Told();
}

TEST_F(LabGuard, AClaimOnTheGatewaysAddressRaisesTheUrgentAlarmWithinASecond) {
  const lab::LabHost gateway = Host(kGateway);
  const lab::LabHost claimer = Host(kClaimer);
  Lab({"gateway", Index(kGateway)});
  store.AddNode(NodeOf(gateway));
  Start();
  Lab({"claim", Index(kClaimer), gateway.ip});
  auto took = Until([](const GuardEvent& e) { return e.kind == Kind::Alarm && e.alarm.kind == GuardAlarmKind::GatewayClaimed; }, 1000ms);
  Lab({"gateway", "none"});
  ASSERT_TRUE(took) << "no gateway alarm within 1 s";
  std::printf("gateway alarm %.1f ms after the claiming command returned\n", Ms(*took));
  const std::vector<GuardAlarm> alarms = Alarms(GuardAlarmKind::GatewayClaimed);
  ASSERT_EQ(alarms.size(), 1u) << Told();
  EXPECT_TRUE(alarms[0].urgent);
  EXPECT_EQ(alarms[0].address, gateway.ip);
  EXPECT_TRUE(SameMac(alarms[0].mac, claimer.mac)) << alarms[0].mac;
  EXPECT_TRUE(SameMac(alarms[0].otherMac, gateway.mac)) << alarms[0].otherMac;
}

TEST_F(LabGuard, AnAddressAlternatingBetweenTwoMacsRaisesOneFlipFlopAlarm) {
  Start();
  const std::string address = FreeAddress(200);
  const uint64_t before = guard.FramesHeard();
  constexpr int kClaims = 6;
  for (int i = 0; i < kClaims; ++i) Lab({"claim", Index(i % 2 ? kFlipB : kFlipA), address});
  Settle(before + kClaims);
  const std::vector<GuardAlarm> flips = Alarms(GuardAlarmKind::FlipFlop);
  ASSERT_EQ(flips.size(), 1u) << Told();
  EXPECT_EQ(flips[0].address, address);
  const std::vector<std::string> pair = {Upper(flips[0].mac), Upper(flips[0].otherMac)};
  EXPECT_TRUE(std::is_permutation(pair.begin(), pair.end(),
                                  std::vector<std::string>{Upper(Host(kFlipA).mac), Upper(Host(kFlipB).mac)}.begin()))
      << pair[0] << " " << pair[1];
  EXPECT_FALSE(flips[0].urgent);
}

TEST_F(LabGuard, ADhcpNodesMoveIsFollowedWithoutAnAlarm) {
  const lab::LabHost host = Host(kDhcpHost);
  CItemNode* node = store.AddNode(NodeOf(host, true));
  Start();
  const std::string newIp = FreeAddress(201);
  Lab({"move", Index(kDhcpHost), newIp});
  const uint64_t before = guard.FramesHeard();
  Lab({"announce", Index(kDhcpHost)});
  auto took = Until([&](const GuardEvent& e) { return e.kind == Kind::Moved; }, 1000ms);
  Settle(before + 1);
  guard.Stop();
  Lab({"move", Index(kDhcpHost), host.ip});
  ASSERT_TRUE(took) << "no move within 1 s";
  const auto moved = std::find_if(events.begin(), events.end(), [](const GuardEvent& e) { return e.kind == Kind::Moved; });
  EXPECT_EQ(moved->address, newIp);
  EXPECT_EQ(moved->oldAddress, host.ip);
  EXPECT_TRUE(SameMac(moved->mac, host.mac)) << moved->mac;
  EXPECT_EQ(node->ipAddress, newIp);
  EXPECT_EQ(Count(Kind::Alarm), 0) << Told();
  // Other hosts may speak meanwhile (the scanner's kernel checks on its neighbours).
  EXPECT_FALSE(std::any_of(events.begin(), events.end(), [&](const GuardEvent& e) {
    return e.kind == Kind::New && (e.address == newIp || SameMac(e.mac, host.mac));
  })) << Told();
}

// hostwarden-cli guard end to end: each event printed as it happens, for as many seconds as
// asked, and the new node saved.
TEST(LabGuardCli, PrintsANewNodeAndTheGatewayAlarmAsJsonAndSavesTheProfile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const lab::LabHost speaker = Host(kCliSpeaker);
  const lab::LabHost gateway = Host(kCliGateway);
  const lab::LabHost claimer = Host(kCliClaimer);
  {
    CDataTree profile;
    profile.AddNode(NodeOf(gateway));
    ASSERT_EQ(CProfileFiles(profile, dir.path().toStdString()).SaveNodes(), rc::Ok);
  }
  Lab({"gateway", Index(kCliGateway)});
  constexpr int kSeconds = 6;
  QProcess cli;
  cli.start(HW_CLI, {"--dir", dir.path(), "guard", "--seconds", QString::number(kSeconds), "--format", "json", "--save"});
  const Clock::time_point started = Clock::now();
  ASSERT_TRUE(cli.waitForStarted(10000));
  // The guard's capture opens a moment after the start; the frames go again until both are
  // printed (the second new node or alarm of a pair would be a fault).
  QByteArray out;
  const QByteArray speakerIp = QByteArray::fromStdString('"' + speaker.ip + '"');
  while (cli.state() == QProcess::Running && !(out.contains(speakerIp) && out.contains("\"gateway-claimed\""))) {
    Lab({"announce", Index(kCliSpeaker)});
    Lab({"claim", Index(kCliClaimer), gateway.ip});
    cli.waitForReadyRead(200);
    out += cli.readAllStandardOutput();
  }
  const Clock::duration seen = Clock::now() - started;
  const bool finished = cli.waitForFinished(60000);
  const Clock::duration ran = Clock::now() - started;
  std::printf("both printed after %.1f s; the command ran %.1f s of its %d\n", Ms(seen) / 1000, Ms(ran) / 1000, kSeconds);
  Lab({"gateway", "none"});
  ASSERT_TRUE(finished);
  out += cli.readAllStandardOutput();
  EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_GE(ran, std::chrono::seconds(kSeconds));
  QJsonParseError error;
  const QJsonArray rows = QJsonDocument::fromJson(out, &error).array();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
  std::vector<QJsonObject> fresh, claims;
  for (const QJsonValue& row : rows) {
    EXPECT_FALSE(row["time"].toString().isEmpty());
    if (row["event"] == "new" && row["ip"] == QString::fromStdString(speaker.ip)) fresh.push_back(row.toObject());
    if (row["event"] == "gateway-claimed") claims.push_back(row.toObject());
  }
  ASSERT_EQ(fresh.size(), 1u) << out.toStdString();
  EXPECT_TRUE(SameMac(fresh[0]["mac"].toString().toStdString(), speaker.mac));
  EXPECT_EQ(fresh[0]["urgent"], false);
  ASSERT_EQ(claims.size(), 1u) << out.toStdString();
  EXPECT_EQ(claims[0]["ip"], QString::fromStdString(gateway.ip));
  EXPECT_TRUE(SameMac(claims[0]["mac"].toString().toStdString(), claimer.mac));
  EXPECT_TRUE(SameMac(claims[0]["detail"].toString().toStdString(), gateway.mac));
  EXPECT_EQ(claims[0]["urgent"], true);
  EXPECT_EQ(claims[0]["heldBack"], 0);

  CDataTree saved;
  CProfileFiles(saved, dir.path().toStdString()).LoadNodes();
  const CItemNode* node = saved.nodes.FindByKey(speaker.ip.c_str());
  ASSERT_NE(node, nullptr) << "the new node was not saved";
  EXPECT_TRUE(SameMac(node->macAddress, speaker.mac));
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  // The last host serves DNS: the name query of a new node asks there, not through a test's
  // gateway that answers nothing (a lookup stuck there holds the command's end for seconds).
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .dns = 1});
}
