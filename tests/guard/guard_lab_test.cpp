// The ARP guard on the live path, inside the namespace lab: gratuitous ARP replies sent from
// the test hosts' own interfaces, heard by the guard's capture on the scanner's interface.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdio>
#include <functional>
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

// hostwarden-cli guard end to end: each event printed as it happens, with the settings'
// expected MACs and limit applied, for as many seconds as asked, and the new nodes saved. The
// speaker starts speaking; the claimer claims the gateway's address, its own and a free one.
class LabGuardCli : public ::testing::Test {
 protected:
  static constexpr int kSeconds = 6;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    CDataTree profile;
    profile.AddNode(NodeOf(gateway));
    ASSERT_EQ(CProfileFiles(profile, dir.path().toStdString()).SaveNodes(), rc::Ok);
    Lab({"gateway", Index(kCliGateway)});
  }
  void TearDown() override { Lab({"gateway", "none"}); }

  // Runs the command with the settings file text given, sending the frames again until
  // printed(output) holds (the capture opens a moment after the start; a second event of a
  // pair would be a fault); the rows it printed.
  std::vector<QJsonObject> Run(const std::string& settings, const std::function<bool(const QByteArray&)>& printed) {
    if (FILE* f = std::fopen((dir.path().toStdString() + "/hostwarden.ini").c_str(), "w")) {
      std::fputs(settings.c_str(), f);
      std::fclose(f);
    }
    QProcess cli;
    cli.start(HW_CLI, {"--dir", dir.path(), "guard", "--seconds", QString::number(kSeconds), "--format", "json", "--save"});
    const Clock::time_point started = Clock::now();
    EXPECT_TRUE(cli.waitForStarted(10000));
    QByteArray out;
    while (cli.state() == QProcess::Running && !printed(out)) {
      Lab({"announce", Index(kCliSpeaker)});
      Lab({"claim", Index(kCliClaimer), gateway.ip});
      Lab({"announce", Index(kCliClaimer)});
      Lab({"claim", Index(kCliClaimer), FreeAddress(202)});
      cli.waitForReadyRead(200);
      out += cli.readAllStandardOutput();
    }
    const Clock::duration seen = Clock::now() - started;
    EXPECT_TRUE(cli.waitForFinished(60000));
    const Clock::duration ran = Clock::now() - started;
    std::printf("printed after %.1f s; the command ran %.1f s of its %d\n", Ms(seen) / 1000, Ms(ran) / 1000, kSeconds);
    out += cli.readAllStandardOutput();
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_GE(ran, std::chrono::seconds(kSeconds));
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(out, &error).array();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    std::vector<QJsonObject> rows;
    for (const QJsonValue& row : array) rows.push_back(row.toObject());
    return rows;
  }

  // The rows of an event (at an address, or anywhere).
  static std::vector<QJsonObject> Rows(const std::vector<QJsonObject>& rows, const char* event,
                                       const std::string& ip = {}) {
    std::vector<QJsonObject> out;
    for (const QJsonObject& row : rows)
      if (row["event"] == event && (ip.empty() || row["ip"] == QString::fromStdString(ip))) out.push_back(row);
    return out;
  }
  static std::string Text(const QJsonObject& row, const char* key) { return row[key].toString().toStdString(); }
  static std::string Text(const std::vector<QJsonObject>& rows) {
    QJsonArray array;
    for (const QJsonObject& row : rows) array.append(row);
    return QJsonDocument(array).toJson().toStdString();
  }

  // The speaker's new node is listed once and saved.
  void ExpectSpeakerListedAndSaved(const std::vector<QJsonObject>& rows) {
    const std::vector<QJsonObject> fresh = Rows(rows, "new", speaker.ip);
    ASSERT_EQ(fresh.size(), 1u) << Text(rows);
    EXPECT_TRUE(SameMac(Text(fresh[0], "mac"), speaker.mac));
    EXPECT_FALSE(Text(fresh[0], "time").empty());
    EXPECT_EQ(fresh[0]["urgent"], false);
    CDataTree saved;
    CProfileFiles(saved, dir.path().toStdString()).LoadNodes();
    const CItemNode* node = saved.nodes.FindByKey(speaker.ip.c_str());
    ASSERT_NE(node, nullptr) << "the new node was not saved";
    EXPECT_TRUE(SameMac(node->macAddress, speaker.mac));
  }

  QTemporaryDir dir;
  const lab::LabHost speaker = Host(kCliSpeaker);
  const lab::LabHost gateway = Host(kCliGateway);
  const lab::LabHost claimer = Host(kCliClaimer);
};

TEST_F(LabGuardCli, PrintsANewNodeAndTheUrgentGatewayAlarmAndSavesTheProfile) {
  const QByteArray speakerIp = QByteArray::fromStdString('"' + speaker.ip + '"');
  const std::vector<QJsonObject> rows =
      Run("", [&](const QByteArray& out) { return out.contains(speakerIp) && out.contains("\"gateway-claimed\""); });
  ExpectSpeakerListedAndSaved(rows);
  const std::vector<QJsonObject> claims = Rows(rows, "gateway-claimed");
  ASSERT_EQ(claims.size(), 1u) << Text(rows);
  EXPECT_EQ(Text(claims[0], "ip"), gateway.ip);
  EXPECT_TRUE(SameMac(Text(claims[0], "mac"), claimer.mac));
  EXPECT_TRUE(SameMac(Text(claims[0], "detail"), gateway.mac));
  EXPECT_EQ(claims[0]["urgent"], true);
  EXPECT_EQ(claims[0]["heldBack"], 0);
  EXPECT_TRUE(Rows(rows, "many-addresses").empty()) << "3 addresses are within the default limit of 16";
}

TEST_F(LabGuardCli, AppliesTheSettingsExpectedMacsAndLimit) {
  // The claimer's MAC as an operator may write it.
  std::string written = claimer.mac;
  std::replace(written.begin(), written.end(), ':', '-');
  // Both awaited: the capture may open between the speaker's frame and the claimer's.
  const QByteArray speakerIp = QByteArray::fromStdString('"' + speaker.ip + '"');
  const std::vector<QJsonObject> rows = Run(
      "[ARPGUARD]\nEXPECTED=00:00:5e:00:01:01, " + written + "\nMANY_ADDRESSES=2\n",
      [&](const QByteArray& out) { return out.contains(speakerIp) && out.contains("\"many-addresses\""); });
  ExpectSpeakerListedAndSaved(rows);
  // Its claim on the gateway's address was heard (and listed), and raised nothing.
  const std::vector<QJsonObject> heard = Rows(rows, "new", gateway.ip);
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const QJsonObject& row) { return SameMac(Text(row, "mac"), claimer.mac); }))
      << Text(rows);
  EXPECT_TRUE(Rows(rows, "gateway-claimed").empty()) << Text(rows);
  const std::vector<QJsonObject> many = Rows(rows, "many-addresses");
  ASSERT_EQ(many.size(), 1u) << Text(rows);
  EXPECT_TRUE(SameMac(Text(many[0], "mac"), claimer.mac));
  EXPECT_EQ(Text(many[0], "detail"), "3");
  EXPECT_EQ(many[0]["urgent"], false);
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  // The last host serves DNS: the name query of a new node asks there, not through a test's
  // gateway that answers nothing (a lookup stuck there holds the command's end for seconds).
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .dns = 1});
}
