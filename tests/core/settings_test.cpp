#include "core/settings.h"
#include "core/uiqueue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QSettings>
#include <QTemporaryDir>
#include <fstream>
#include <functional>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "support/qtapp.h"

namespace hw {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  // A file of its own for each write: QSettings caches a file it has read, and a rewrite of the
  // same size within the same second would be read back from that cache.
  std::string Write(const std::string& body) {
    path = dir.path().toStdString() + "/probe" + std::to_string(++written_) + ".ini";
    std::ofstream(path) << body;
    return path;
  }
  QTemporaryDir dir;
  std::string path = dir.path().toStdString() + "/probe.ini";
  int written_ = 0;
};

TEST(DecimalValue, ReadsLeadingDigits) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"12abc", 12}, {"  42", 42}, {"-3", -3}, {"+7", 7}, {"abc", 0},
               {"", 0},       {"0800", 800}, {"99999999999", INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

TEST_F(SettingsFileTest, MissingFileGivesDefaults) { EXPECT_EQ(LoadSettingsFile(path), Settings{}); }

TEST_F(SettingsFileTest, ValuesAboveZeroReplaceDefaultsWithoutRangeCheck) {
  Settings s = LoadSettingsFile(Write(
      "[WATCHING]\nOFFLINE_CNT=50\nIDLE_TIME=0\nCONN_TOUT=-3\nRECV_TOUT=12abc\n"
      "[COMM]\nARP_DELAY=5000\nPSCAN_TOUT=2250\nWOL_PORT=70000\nPSCAN_MAXTHREADS=\n"
      "[NIC]\nSELNIC=eth1\n"));
  EXPECT_EQ(s.offlineCnt, 50);
  EXPECT_EQ(s.idleTime, 30);
  EXPECT_EQ(s.connTout, (Duration{1, 500000}));
  EXPECT_EQ(s.recvTout, (Duration{0, 12000}));
  EXPECT_EQ(s.arpDelay, 5000);
  EXPECT_EQ(s.pscanTout, (Duration{2, 250000}));
  EXPECT_EQ(s.wolPort, 4464);
  EXPECT_EQ(s.pscanMaxThreads, 50);
  EXPECT_EQ(s.selnic, "eth1");
}

// 1 would declare every node down at the end of each cycle, answered or not.
TEST_F(SettingsFileTest, OfflineCountBelowTwoKeepsDefault) {
  for (const char* value : {"-3", "0", "1"})
    EXPECT_EQ(LoadSettingsFile(Write(std::string("[WATCHING]\nOFFLINE_CNT=") + value + "\n")).offlineCnt, 2) << value;
  EXPECT_EQ(LoadSettingsFile(Write("[WATCHING]\nOFFLINE_CNT=3\n")).offlineCnt, 3);
}

// The guard's expected MACs are kept in one form, each once; what is no MAC is left out.
TEST_F(SettingsFileTest, GuardSectionReadsItsMacList) {
  Settings s = LoadSettingsFile(Write(
      "[ARPGUARD]\nENABLED=1\nMANY_ADDRESSES=1\n"
      "EXPECTED=\"00-00-5e-00-01-01, 02:48:57:4C:00:05,router,00:00:5E:00:01:01 02:48:57:4c:00:0g\"\n"));
  EXPECT_EQ(s.arpGuard, 1);
  EXPECT_EQ(s.guardManyAddresses, 16) << "a limit below 2 would call every host a poisoner";
  EXPECT_EQ(s.guardExpected, "00:00:5E:00:01:01,02:48:57:4C:00:05");
  EXPECT_EQ(ExpectedMacs(""), "");
  EXPECT_EQ(ExpectedMacs("02:48:57:4C:00:05:07"), "");
}

TEST_F(SettingsFileTest, SaveAndLoadRoundTrip) {
  Settings s;
  s.selnic = "veth0";
  s.arpGuard = 1;
  s.guardExpected = "00:00:5E:00:01:01,02:48:57:4C:00:05";
  s.execScan = 1;
  s.pscanTout = MsToTimeval(2250);
  s.wolPort = 9;
  s.metrics = 1;
  s.metricsPort = 19464;
  s.metricsAddress = "::1";
  ASSERT_EQ(SaveSettingsFile(path, s), 0);
  EXPECT_EQ(LoadSettingsFile(path), s);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("PSCAN_TOUT=2250"), std::string::npos) << text;
}

// A path under a regular file cannot be written even by root, who ignores permissions.
TEST_F(SettingsFileTest, FailedWritesAreRecordedAndLogged) {
  test::App();
  std::string log;
  SetOutputSink([&log](const std::string& t) { log += t; });
  CGlobalDataStorage gds;
  std::ofstream(dir.filePath("blocker").toStdString()) << "a file, not a folder";
  const std::string unwritable = dir.filePath("blocker").toStdString() + "/probe.ini";
  struct Case {
    const char* name;
    std::function<int32_t()> write;
    std::string detail;
  } cases[] = {
      {"every key", [&] { return SaveSettingsFile(unwritable, Settings{}); },
       unwritable + ": Not a directory"},
      {"a lazy QSettings write",
       [&] {
         QSettings ini(QString::fromStdString(unwritable), QSettings::IniFormat);
         ini.setValue("Window/ExportFolder", "/tmp");
         return CommitSettings(ini);
       },
       unwritable + ": Not a directory"},
  };
  for (const Case& c : cases) {
    FlushPostedCalls();  // lines an earlier test left queued
    log.clear();
    EXPECT_EQ(c.write(), rc::SettingsWriteFailed) << c.name;
    EXPECT_EQ(gds.GetLastResult().code, rc::SettingsWriteFailed) << c.name;
    EXPECT_EQ(gds.GetLastResult().detail, c.detail) << c.name;
    FlushPostedCalls();
    EXPECT_EQ(log, "設定ファイルの書き込みに失敗しました\r\n  " + c.detail + "\r\n") << c.name;
  }
  SetOutputSink(nullptr);
}

// Every writer of the file (the settings, the window's layout, the export folder) leaves it
// readable by its owner only, whatever the umask, and tightens one an earlier version left open.
TEST_F(SettingsFileTest, EveryWriteLeavesTheFilePrivate) {
  auto modeOf = [](const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  };
  const mode_t formerUmask = ::umask(022);
  const std::string fresh = dir.filePath("fresh.ini").toStdString();
  const std::string open = Write("[Window]\nExportFolder=/tmp\n");
  ASSERT_EQ(::chmod(open.c_str(), 0644), 0);
  for (const std::string& p : {fresh, open}) {
    QSettings ini(QString::fromStdString(p), QSettings::IniFormat);
    ini.setValue("Window/ExportFolder", "/srv");
    EXPECT_EQ(CommitSettings(ini), rc::Ok) << p;
    EXPECT_EQ(modeOf(p), 0600u) << p;
  }
  ::umask(formerUmask);
}

TEST(SettingsListing, TableOrderInMilliseconds) {
  EXPECT_EQ(SettingsListing(Settings{}),
            "NIC/SELNIC=\nINITIAL/HIDE_IFCFG=0\nINITIAL/HIDE_STATBAR=0\nINITIAL/EXEC_SCAN=0\n"
            "INITIAL/EXEC_WATCHING=0\nCOMM/ARP_DELAY=15\nCOMM/PSCAN_MAXTHREADS=50\n"
            "COMM/PSCAN_TOUT=1500\nCOMM/WOL_PORT=49152\nWATCHING/IDLE_TIME=30\n"
            "WATCHING/OFFLINE_CNT=2\nWATCHING/CONN_TOUT=1500\nWATCHING/RECV_TOUT=1500\n"
            "WATCHING/METRICS=0\nWATCHING/METRICS_PORT=9464\n"
            "HISTORY/RETENTION_DAYS=365\nNOTIFICATIONS/HIDE=0\nARPGUARD/ENABLED=0\n"
            "ARPGUARD/MANY_ADDRESSES=16\nARPGUARD/EXPECTED=\nWATCHING/METRICS_ADDRESS=127.0.0.1\n");
}

TEST(SettingsDialog, FirstBadFieldWinsWithItsMessage) {
  SettingsFields f = FieldsFromSettings(Settings{});
  EXPECT_FALSE(ValidateSettingsFields(f, true, true));
  f.arpDelay = "5000";
  f.offlineCnt = "1";
  auto err = ValidateSettingsFields(f, true, true);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->page, SettingsPage::Communication);
  EXPECT_EQ(err->field, 0);
  EXPECT_EQ(err->message, "ARP送信間隔は 10～1000(msec) として下さい");
  err = ValidateSettingsFields(f, false, true);  // the communication page was never shown
  ASSERT_TRUE(err);
  EXPECT_EQ(err->message, "オフライン判定までの周回数は 2～10 として下さい");
}

TEST(SettingsDialog, EmptyOrTextFieldFailsAndLeadingZeroPasses) {
  SettingsFields f = FieldsFromSettings(Settings{});
  f.recvTout = "";
  EXPECT_EQ(ValidateSettingsFields(f, true, true)->message,
            "TCPサービスの受信タイムアウトは 500～3000(msec) として下さい");
  f = FieldsFromSettings(Settings{});
  f.arpDelay = "0800";
  EXPECT_FALSE(ValidateSettingsFields(f, true, true));
  Settings s;
  ApplySettingsFields(f, true, true, s);
  EXPECT_EQ(s.arpDelay, 800);
}

TEST(GlobalPaths, IniNamedAfterExecutable) {
  CGlobalDataStorage gds;
  gds.SetPaths("/opt/tools/probe");
  EXPECT_EQ(gds.programDirectory, "/opt/tools/");
  EXPECT_EQ(gds.iniPath, "/opt/tools/probe.ini");
  gds.SetPaths("/opt/tools/probe.bin", "/home/u/.local/share/hostwarden");
  EXPECT_EQ(gds.programDirectory, "/home/u/.local/share/hostwarden/");
  EXPECT_EQ(gds.iniPath, "/home/u/.local/share/hostwarden/probe.ini");
}

}  // namespace
}  // namespace hw
