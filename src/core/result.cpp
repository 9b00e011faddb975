#include "core/result.h"

#include <cstdio>

#include "core/globaldata.h"
#include "core/outputlog.h"

namespace hw {
namespace {

struct Entry {
  int32_t code;
  const char* text;
};

// Every code the program records or returns, with its message, searched from the top.
constexpr Entry kTable[] = {
    {rc::Ok, "正常終了"},
    {rc::Failure, "異常終了"},
    {rc::NotInitialised, "GDSが初期化されていません"},
    {rc::SettingsWriteFailed, "設定ファイルの書き込みに失敗しました"},
    {rc::FindAllDevsFailed, "pcap_findalldevs に失敗"},
    {rc::NoCaptureDevice, "ネットワークインターフェイスに対するlibpcapデバイスが見つかりません"},
    {rc::PingStartFailed, "Pingスレッドの起動に失敗しました"},
    {rc::PingPipeFailed, "Pingスレッドでパイプの生成に失敗しました"},
    {rc::PingExecFailed, "Pingスレッドでpingの起動に失敗しました"},
    {rc::PingJoinFailed, "Pingスレッドの終了待ちに失敗しました"},
    {rc::CaptureStartFailed, "Pcap受信スレッドの起動に失敗しました"},
    {rc::CaptureJoinFailed, "Pcap受信スレッドの終了待ちに失敗しました"},
    {rc::CapturePostFailed, "Pcap受信スレッドから要求スレッドへのメッセージ送信に失敗"},
    {rc::CaptureOpenFailed, "Pcapデバイスのオープンに失敗しました"},
    {rc::CaptureReadFailed, "Pcap受信スレッドで pcap_next_ex に失敗しました"},
    {rc::ScanReceiverStartFailed, "ARPスキャンスレッドの起動に失敗しました"},
    {rc::ScanReceiverJoinFailed, "ARPスキャンスレッドの終了待ちに失敗しました"},
    {rc::ScanReceiverQueueFailed, "ARPスキャンスレッドで受信キューの読み出しに失敗しました"},
    {rc::SenderStartFailed, "ARP送信スレッドの起動に失敗しました"},
    {rc::SenderJoinFailed, "ARP送信スレッドの終了待ちに失敗しました"},
    {rc::SenderOpenFailed, "ARP送信スレッドでPcapデバイスのオープンに失敗しました"},
    {rc::SenderSendFailed, "ARP送信スレッドで pcap_sendpacket に失敗しました"},
    {rc::FrameTooLong, "受信可能な最大長を超えるパケットを受信しました"},
    {rc::ProfileWriteFailed, "プロファイルファイルの書き込みに失敗しました"},
    {rc::DhcpAddressChanged, "DHCPノードのIPアドレスが変更されました。"},
};

// Cuts a UTF-8 text at max bytes without splitting a character.
std::string CutUtf8(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

}  // namespace

std::string ResultText(int32_t code) {
  for (const Entry& e : kTable)
    if (e.code == code) return e.text;
  char buf[256];
  std::snprintf(buf, sizeof buf, "エラーコードに対するメッセージが見つかりません\r\n Err: %08x",
                static_cast<uint32_t>(code));
  return buf;
}

std::string FormatLogEntry(int32_t code, std::string_view detail) {
  std::string text = ResultText(code) + "\r\n";
  if (!detail.empty()) text += CutUtf8("  " + std::string(detail) + "\r\n", 1023);
  return text;
}

int32_t RecordResult(int32_t code, std::string_view detail) {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  std::string cut = CutUtf8(detail, 1023);
  if (gds) gds->SetLastResult(code, ResultText(code), cut);
  if (code != 0) PostOutputText(FormatLogEntry(code, cut));
  return code;
}

std::string ResultBoxText() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (!gds) return {};
  LastResult last = gds->GetLastResult();
  return CutUtf8(last.text + "\r\n\r\nDescription:\r\n  " + last.detail, 2047);
}

}  // namespace hw
