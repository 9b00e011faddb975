#include "core/result.h"

#include <cstdio>

#include "core/globaldata.h"
#include "core/outputlog.h"

namespace hw {
namespace {

struct Entry {
  uint32_t code;
  const char* text;
};

constexpr Entry kTable[] = {
    {0x00000000, "正常終了"},
    {0xFFFFFFFF, "異常終了"},
    {0x80000001, "GDSが初期化されていません"},
    {0x80010001, "pcap_findalldevs に失敗"},
    {0x80020001, "IP Helperのデバイスに対するWinPcapデバイスが見つかりません"},
    {0x80030001, "Pingスレッドの起動に失敗しました"},
    {0x80030002, "Pingスレッドでパイプの生成に失敗しました"},
    {0x80030003, "Pingスレッドでping.exeの起動に失敗しました"},
    {0x80030004, "Pingスレッドの終了待ちに失敗しました"},
    {0x80031001, "Pcap受信スレッドの起動に失敗しました"},
    {0x80031002, "Pcap受信スレッドの終了待ちに失敗しました"},
    {0x80031003, "Pcap受信スレッドから要求スレッドへのメッセージ送信に失敗"},
    {0x80031004, "Pcapデバイスのオープンに失敗しました"},
    {0x80031005, "Pcap受信スレッドで pcap_next_ex に失敗しました"},
    {0x80032001, "ARPスキャンスレッドの起動に失敗しました"},
    {0x80032002, "ARPスキャンスレッドの終了待ちに失敗しました"},
    {0x80032003, "ARPスキャンスレッドでGetMessage()に失敗しました"},
    {0x80033001, "ARP送信スレッドの起動に失敗しました"},
    {0x80033002, "ARP送信スレッドの終了待ちに失敗しました"},
    {0x80033003, "ARP送信スレッドでPcapデバイスのオープンに失敗しました"},
    {0x80033004, "ARP送信スレッドで pcap_sendpacket に失敗しました"},
    {0x80040001, "受信可能な最大長を超えるパケットを受信しました"},
    {0x81000001, "DHCPノードのIPアドレスが変更されました。"},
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
    if (e.code == static_cast<uint32_t>(code)) return e.text;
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
