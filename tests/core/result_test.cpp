#include "core/result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/uiqueue.h"
#include "support/qtapp.h"

namespace hw {
namespace {

class ResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetOutputSink([this](const std::string& t) { log += t; });
  }
  void TearDown() override { SetOutputSink(nullptr); }
  std::string Flush() {
    FlushPostedCalls();  // all the queued lines, more than one wake runs
    return log;
  }
  CGlobalDataStorage gds;
  std::string log;
};

TEST_F(ResultTest, EveryDefinedCodeHasAMessageOfItsOwn) {
  const int32_t codes[] = {
      rc::Ok, rc::Failure, rc::NotInitialised, rc::SettingsWriteFailed, rc::FindAllDevsFailed,
      rc::NoCaptureDevice, rc::PingStartFailed, rc::PingPipeFailed, rc::PingExecFailed,
      rc::PingJoinFailed, rc::CaptureStartFailed, rc::CaptureJoinFailed, rc::CapturePostFailed,
      rc::CaptureOpenFailed, rc::CaptureReadFailed, rc::ScanReceiverStartFailed,
      rc::ScanReceiverJoinFailed, rc::ScanReceiverQueueFailed, rc::SenderStartFailed,
      rc::SenderJoinFailed, rc::SenderOpenFailed, rc::SenderSendFailed, rc::FrameTooLong,
      rc::ProfileWriteFailed, rc::DhcpAddressChanged};
  std::set<std::string> texts;
  for (int32_t code : codes) {
    const std::string text = ResultText(code);
    EXPECT_EQ(text.find("エラーコードに対するメッセージが見つかりません"), std::string::npos) << text;
    EXPECT_TRUE(texts.insert(text).second) << "a second code with " << text;
  }
}

// The messages name what this program runs on (libpcap, ping, its own queues) and the files
// it writes.
TEST_F(ResultTest, KnownTexts) {
  struct Case {
    int32_t code;
    const char* text;
  } cases[] = {
      {rc::Ok, "正常終了"},
      {rc::Failure, "異常終了"},
      {rc::DhcpAddressChanged, "DHCPノードのIPアドレスが変更されました。"},
      {rc::NoCaptureDevice, "ネットワークインターフェイスに対するlibpcapデバイスが見つかりません"},
      {rc::PingExecFailed, "Pingスレッドでpingの起動に失敗しました"},
      {rc::ScanReceiverQueueFailed, "ARPスキャンスレッドで受信キューの読み出しに失敗しました"},
      {rc::SettingsWriteFailed, "設定ファイルの書き込みに失敗しました"},
      {rc::ProfileWriteFailed, "プロファイルファイルの書き込みに失敗しました"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultText(c.code), c.text) << std::hex << c.code;
}

TEST_F(ResultTest, UndefinedCodeGetsTheFallbackNamingIt) {
  EXPECT_EQ(ResultText(rc::ProfileWriteFailed + 1),
            "エラーコードに対するメッセージが見つかりません\r\n Err: 80100002");
}

TEST_F(ResultTest, NewStateIsNotInitialised) {
  EXPECT_EQ(gds.GetLastResult().code, rc::NotInitialised);
  EXPECT_EQ(ResultBoxText(), "GDSが初期化されていません\r\n\r\nDescription:\r\n  ");
}

TEST_F(ResultTest, CodeZeroRecordsButLogsNothing) {
  RecordResult(0, "detail");
  EXPECT_EQ(gds.GetLastResult().code, 0);
  EXPECT_EQ(gds.GetLastResult().detail, "detail");
  EXPECT_EQ(Flush(), "");
}

TEST_F(ResultTest, LogLinesAreQueuedToTheUiThread) {
  RecordResult(rc::CaptureOpenFailed, "");
  EXPECT_EQ(log, "") << "delivered synchronously";
  RecordResult(rc::DhcpAddressChanged, "PC01 100%s");
  EXPECT_EQ(Flush(),
            "Pcapデバイスのオープンに失敗しました\r\n"
            "DHCPノードのIPアドレスが変更されました。\r\n  PC01 100%s\r\n");
}

TEST_F(ResultTest, RecordingFromWorkersKeepsOneWholeResult) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) RecordResult(rc::CaptureReadFailed, std::to_string(t));
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(gds.GetLastResult().code, rc::CaptureReadFailed);
  std::string text = Flush();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 * 200 * 2);
}

TEST_F(ResultTest, DetailCutAt1023BytesWithoutSplittingACharacter) {
  std::string detail(1021, 'a');
  detail += "あ";  // three bytes that would straddle the limit
  RecordResult(rc::FrameTooLong, detail);
  EXPECT_EQ(gds.GetLastResult().detail, std::string(1021, 'a'));
}

TEST_F(ResultTest, ResultBoxText) {
  RecordResult(rc::FindAllDevsFailed, "socket: Operation not permitted");
  EXPECT_EQ(ResultBoxText(),
            "pcap_findalldevs に失敗\r\n\r\nDescription:\r\n  socket: Operation not permitted");
}

}  // namespace
}  // namespace hw
