// The pieces of the node operations that need no network: the magic packet, command lines,
// port-scan rows and result classes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/cp932.h"
#include "core/globaldata.h"
#include "model/records.h"
#include "operations/externalcommand.h"
#include "operations/portscan.h"
#include "operations/wakeonlan.h"
#include "support/qtapp.h"

namespace hw {
namespace {

std::vector<uint8_t> Repeat(std::vector<uint8_t> head, const std::vector<uint8_t>& mac) {
  for (int i = 0; i < 16; ++i) head.insert(head.end(), mac.begin(), mac.end());
  return head;
}

TEST(MagicPacketTest, SixFfThenTheMacSixteenTimes) {
  const std::vector<uint8_t> ff(6, 0xFF);
  struct Case {
    const char* text;
    std::vector<uint8_t> mac;
  } cases[] = {
      {"00:11:22:33:44:55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
      {"aa:bb:cc:dd:ee:ff", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
      {"AA:BB:CC:DD:EE:FF", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
      {"", {0, 0, 0, 0, 0, 0}},
      {"12:34", {0x12, 0x34, 0, 0, 0, 0}},
      {" 1:zz:0102:3g", {0x01, 0x00, 0x02, 0x03, 0, 0}},
  };
  for (const Case& c : cases) {
    MagicPacket packet = BuildMagicPacket(c.text);
    EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.end()), Repeat(ff, c.mac)) << c.text;
  }
  EXPECT_EQ(kMagicPacketSize, 102u);
}

TEST(CommandLineTest, SplitsWordsAsAShellWouldWithoutInterpretingThem) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"xfreerdp /v:10.0.0.5", {"xfreerdp", "/v:10.0.0.5"}},
      {"  a \t b  ", {"a", "b"}},
      {"", {}},
      {"prog 'two words' \"and more\"", {"prog", "two words", "and more"}},
      {"prog ''", {"prog", ""}},
      {"prog a\\ b", {"prog", "a b"}},
      {"prog 'it'\\''s'", {"prog", "it's"}},
      {"prog \"a\\\"b\\\\c\\$d\\x\"", {"prog", "a\"b\\c$d\\x"}},
      {"prog 'a\\b'", {"prog", "a\\b"}},
      {"prog x;y a|b $(id) `id` >out &", {"prog", "x;y", "a|b", "$(id)", "`id`", ">out", "&"}},
      {"pre\"mid\"'post'", {"premidpost"}},
      {"trailing\\", {"trailing\\"}},
  };
  for (const Case& c : cases) {
    std::optional<Words> words = SplitCommandLine(c.line);
    ASSERT_TRUE(words) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  EXPECT_FALSE(SplitCommandLine("prog 'open"));
  EXPECT_FALSE(SplitCommandLine("prog \"open"));
}

TEST(CommandLineTest, OnlyTheFirstExactPlaceholderIsReplaced) {
  struct Case {
    const char* command;
    const char* line;
  } cases[] = {
      {"mstsc.exe /v %IP", "mstsc.exe /v 192.0.2.10"},
      {"xfreerdp /v:%IP", "xfreerdp /v:192.0.2.10"},
      {"a %IP %IP", "a 192.0.2.10 %IP"},
      {"a %ip", "a %ip"},
      {"no placeholder", "no placeholder"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoteCommandLine(c.command, "192.0.2.10"), c.line);
  EXPECT_EQ(RemoteCommandLine(std::string(1100, 'x') + "%IP", "1.2.3.4").size(), 1023u);
}

class NodeCommandTest : public ::testing::Test {
 protected:
  std::vector<std::vector<std::string>> launched;
  bool launchSucceeds = true;
  Launcher launch = [this](const std::vector<std::string>& words) {
    launched.push_back(words);
    return launchSucceeds;
  };
};

TEST_F(NodeCommandTest, RemoteConnectionStartsTheSplitCommandOrSaysWhyNot) {
  CItemNode node;
  node.ipAddress = "192.0.2.10";
  NodeCommandResult result = RunRemoteConnection(node, launch);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(launched.back(), (std::vector<std::string>{"xfreerdp", "/v:192.0.2.10"}));

  node.remoteCommand = "";
  result = RunRemoteConnection(node, launch);
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.failure,
            "リモート接続用コマンド\r\n \"\" \r\nを実行することができませんでした。\r\n"
            "\"ノード詳細\"画面を開き、\"リモート接続用コマンド\"の箇所を確認して下さい。");
  EXPECT_TRUE(result.warning);
  EXPECT_STREQ(kNodeCommandCaption, "エラー");

  node.remoteCommand = "rdp 'open %IP";
  launchSucceeds = true;
  result = RunRemoteConnection(node, launch);
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.failure.find("\"rdp 'open 192.0.2.10\""), std::string::npos);
}

TEST_F(NodeCommandTest, SharedFolderNeedsAComputerName) {
  CItemNode node;
  NodeCommandResult result = OpenSharedFolder(node, launch);
  EXPECT_FALSE(result.started);
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(result.failure, "コンピュータ名が取得できていないノードに対しては実行できません。");
  EXPECT_FALSE(result.warning);

  node.computerName = "FILER 1;rm";
  EXPECT_TRUE(OpenSharedFolder(node, launch).started);
  EXPECT_EQ(launched.back(), (std::vector<std::string>{"xdg-open", "smb://FILER%201%3Brm/"}));
  launchSucceeds = false;
  result = OpenSharedFolder(node, launch);
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.failure, "ファイルマネージャーを起動することができませんでした。");
  EXPECT_TRUE(result.warning);
}

TEST_F(NodeCommandTest, SharedFolderFallsBackToTheHostNameOnlyWithoutANetbiosName) {
  CItemNode node;
  node.hostName = "nas-2f.local";
  EXPECT_TRUE(OpenSharedFolder(node, launch).started);
  EXPECT_EQ(launched.back(), (std::vector<std::string>{"xdg-open", "smb://nas-2f.local/"}));
  node.computerName = "NAS2F";
  EXPECT_TRUE(OpenSharedFolder(node, launch).started);
  EXPECT_EQ(launched.back(), (std::vector<std::string>{"xdg-open", "smb://NAS2F/"}));
}

// A remote command full of shell syntax, started for real: the program gets the words
// literally, and nothing a shell would have run does run.
TEST_F(NodeCommandTest, ShellMetacharactersRunNothing) {
  test::App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string base = dir.path().toStdString();
  const std::string marker = base + "/marker";
  const std::string argvFile = base + "/argv";
  const std::string command =
      "/usr/bin/python3 -c 'import sys; open(sys.argv[1], \"w\").write(\"\\n\".join(sys.argv[2:]))' " +
      argvFile + " %IP ; touch " + marker + " && touch " + marker + " | touch " + marker +
      " $(touch " + marker + ") `touch " + marker + "` \"$(touch " + marker + ")\" >" + marker;
  CItemNode node;
  node.remoteCommand = command;
  node.ipAddress = "1;touch";
  ASSERT_TRUE(RunRemoteConnection(node).started);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(argvFile) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the program has written it all
  std::ifstream in(argvFile);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1;touch\n;\ntouch\n" + marker + "\n&&\ntouch\n" + marker + "\n|\ntouch\n" +
                            marker + "\n$(touch\n" + marker + ")\n`touch\n" + marker + "`\n$(touch " +
                            marker + ")\n>" + marker);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(PortScanRowTest, FirstServiceWithThePortOrTheNoInformationTexts) {
  CDataTreeT<CItemPScan> services;
  auto add = [&](int port, const char* name, const char* description) {
    auto s = std::make_unique<CItemPScan>();
    s->port = port;
    s->serviceName = name;
    s->description = description;
    services.Add(std::move(s));
  };
  add(80, "http", "World Wide Web HTTP");
  add(21, "ftp", "File Transfer");
  add(80, "www", "second with 80");
  TcpCheckResult r{.connected = 1, .resultClass = 1, .port = 80, .received = "x"};
  PortScanRow row = MakePortScanRow(services, r);
  EXPECT_EQ(row.port, 80);
  EXPECT_EQ(row.serviceName, "http");
  EXPECT_EQ(row.description, "World Wide Web HTTP");
  EXPECT_EQ(row.received, "x");
  r.port = 8443;
  row = MakePortScanRow(services, r);
  EXPECT_EQ(row.serviceName, "***");
  EXPECT_EQ(Cp932ToUtf8(row.description), "このポート番号に対する情報がありません");
}

TEST(PortScanRowTest, ReceivedExcerptIsCutAndMasked) {
  EXPECT_EQ(ReceivedExcerpt("220 ready\r\n", 100), "220 ready??");
  EXPECT_EQ(ReceivedExcerpt("SSH-2.0\0rest", 100), "SSH-2.0");
  EXPECT_EQ(ReceivedExcerpt(std::string(300, 'a'), 200), std::string(200, 'a'));
  std::string kanji = Utf8ToCp932("ああ");  // two double-byte characters
  EXPECT_EQ(ReceivedExcerpt(kanji, 3), "あ");
}

TEST(TcpCheckTest, ResultClassFromTheConnectError) {
  struct Case {
    int error;
    int32_t resultClass;
  } cases[] = {{0, 1}, {ETIMEDOUT, 2}, {ECONNREFUSED, 3}, {EHOSTUNREACH, 0}, {ENETUNREACH, 0}};
  for (const Case& c : cases) EXPECT_EQ(ConnectResultClass(c.error), c.resultClass) << c.error;
}

}  // namespace
}  // namespace hw
