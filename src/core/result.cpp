#include "core/result.h"

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/translation.h"

namespace hw {
namespace {

struct Entry {
  int32_t code;
  const char* text;
};

// Every code the program records or returns, with its message, searched from the top.
constexpr Entry kTable[] = {
    {rc::Ok, QT_TRANSLATE_NOOP("Result", "正常終了")},
    {rc::Failure, QT_TRANSLATE_NOOP("Result", "異常終了")},
    {rc::NotInitialised, QT_TRANSLATE_NOOP("Result", "GDSが初期化されていません")},
    {rc::SettingsWriteFailed, QT_TRANSLATE_NOOP("Result", "設定ファイルの書き込みに失敗しました")},
    {rc::FindAllDevsFailed, QT_TRANSLATE_NOOP("Result", "pcap_findalldevs に失敗")},
    {rc::NoCaptureDevice, QT_TRANSLATE_NOOP("Result", "ネットワークインターフェイスに対するlibpcapデバイスが見つかりません")},
    {rc::PingStartFailed, QT_TRANSLATE_NOOP("Result", "Pingスレッドの起動に失敗しました")},
    {rc::PingPipeFailed, QT_TRANSLATE_NOOP("Result", "Pingスレッドでパイプの生成に失敗しました")},
    {rc::PingExecFailed, QT_TRANSLATE_NOOP("Result", "Pingスレッドでpingの起動に失敗しました")},
    {rc::PingJoinFailed, QT_TRANSLATE_NOOP("Result", "Pingスレッドの終了待ちに失敗しました")},
    {rc::CaptureStartFailed, QT_TRANSLATE_NOOP("Result", "Pcap受信スレッドの起動に失敗しました")},
    {rc::CaptureJoinFailed, QT_TRANSLATE_NOOP("Result", "Pcap受信スレッドの終了待ちに失敗しました")},
    {rc::CapturePostFailed, QT_TRANSLATE_NOOP("Result", "Pcap受信スレッドから要求スレッドへのメッセージ送信に失敗")},
    {rc::CaptureOpenFailed, QT_TRANSLATE_NOOP("Result", "Pcapデバイスのオープンに失敗しました")},
    {rc::CaptureReadFailed, QT_TRANSLATE_NOOP("Result", "Pcap受信スレッドで pcap_next_ex に失敗しました")},
    {rc::ScanReceiverStartFailed, QT_TRANSLATE_NOOP("Result", "ARPスキャンスレッドの起動に失敗しました")},
    {rc::ScanReceiverJoinFailed, QT_TRANSLATE_NOOP("Result", "ARPスキャンスレッドの終了待ちに失敗しました")},
    {rc::ScanReceiverQueueFailed, QT_TRANSLATE_NOOP("Result", "ARPスキャンスレッドで受信キューの読み出しに失敗しました")},
    {rc::SenderStartFailed, QT_TRANSLATE_NOOP("Result", "ARP送信スレッドの起動に失敗しました")},
    {rc::SenderJoinFailed, QT_TRANSLATE_NOOP("Result", "ARP送信スレッドの終了待ちに失敗しました")},
    {rc::SenderOpenFailed, QT_TRANSLATE_NOOP("Result", "ARP送信スレッドでPcapデバイスのオープンに失敗しました")},
    {rc::SenderSendFailed, QT_TRANSLATE_NOOP("Result", "ARP送信スレッドで pcap_sendpacket に失敗しました")},
    {rc::FrameTooLong, QT_TRANSLATE_NOOP("Result", "受信可能な最大長を超えるパケットを受信しました")},
    {rc::ProfileWriteFailed, QT_TRANSLATE_NOOP("Result", "プロファイルファイルの書き込みに失敗しました")},
    {rc::DhcpAddressChanged, QT_TRANSLATE_NOOP("Result", "DHCPノードのIPアドレスが変更されました。")},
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
    if (e.code == code) return Tr("Result", e.text).toStdString();
  const QString hex = QString::number(static_cast<uint32_t>(code), 16).rightJustified(8, u'0');
  return Tr("Result", "エラーコードに対するメッセージが見つかりません\r\n Err: %1").arg(hex).toStdString();
}

std::string FormatLogEntry(int32_t code, std::string_view detail) {
  std::string text = ResultText(code) + "\r\n";
  if (!detail.empty()) text += CutUtf8("  " + std::string(detail) + "\r\n", 1023);
  return text;
}

int32_t RecordResult(int32_t code, std::string_view detail) {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  std::string cut = CutUtf8(detail, 1023);
  if (gds) gds->SetLastResult(code, cut);
  if (code != 0) PostOutputText(FormatLogEntry(code, cut));
  return code;
}

std::string ResultBoxText() {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (!gds) return {};
  LastResult last = gds->GetLastResult();
  // Worded when shown: a failure at start is recorded before the language is chosen.
  return CutUtf8(ResultText(last.code) + "\r\n\r\nDescription:\r\n  " + last.detail, 2047);
}

}  // namespace hw
