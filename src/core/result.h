#pragma once
// Result codes, their message texts and the error recorder.
#include <cstdint>
#include <string>
#include <string_view>

namespace hw {

// The result codes; each has its message in ResultText's table.
namespace rc {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t Failure = -1;  // 0xFFFFFFFF
inline constexpr int32_t NotInitialised = int32_t(0x80000001);
inline constexpr int32_t SettingsWriteFailed = int32_t(0x80000003);
inline constexpr int32_t FindAllDevsFailed = int32_t(0x80010001);
inline constexpr int32_t NoCaptureDevice = int32_t(0x80020001);
inline constexpr int32_t PingStartFailed = int32_t(0x80030001);
inline constexpr int32_t PingPipeFailed = int32_t(0x80030002);
inline constexpr int32_t PingExecFailed = int32_t(0x80030003);
inline constexpr int32_t PingJoinFailed = int32_t(0x80030004);
inline constexpr int32_t CaptureStartFailed = int32_t(0x80031001);
inline constexpr int32_t CaptureJoinFailed = int32_t(0x80031002);
inline constexpr int32_t CapturePostFailed = int32_t(0x80031003);
inline constexpr int32_t CaptureOpenFailed = int32_t(0x80031004);
inline constexpr int32_t CaptureReadFailed = int32_t(0x80031005);
inline constexpr int32_t ScanReceiverStartFailed = int32_t(0x80032001);
inline constexpr int32_t ScanReceiverJoinFailed = int32_t(0x80032002);
inline constexpr int32_t ScanReceiverQueueFailed = int32_t(0x80032003);
inline constexpr int32_t SenderStartFailed = int32_t(0x80033001);
inline constexpr int32_t SenderJoinFailed = int32_t(0x80033002);
inline constexpr int32_t SenderOpenFailed = int32_t(0x80033003);
inline constexpr int32_t SenderSendFailed = int32_t(0x80033004);
inline constexpr int32_t FrameTooLong = int32_t(0x80040001);
inline constexpr int32_t ProfileWriteFailed = int32_t(0x80100001);
inline constexpr int32_t DhcpAddressChanged = int32_t(0x81000001);
}  // namespace rc

// The message text of a code (UTF-8, translated); a code not defined above gets the fallback
// text naming it.
std::string ResultText(int32_t code);

// Records the result as the last result and, unless the code is 0, appends the message and
// the indented detail to the output log. Safe from any thread; never waits for the UI thread.
int32_t RecordResult(int32_t code, std::string_view detail = {});

// The log text RecordResult appends for a code and detail.
std::string FormatLogEntry(int32_t code, std::string_view detail);

// The text of the last-result message box: message, blank line, "Description:", detail.
std::string ResultBoxText();

}  // namespace hw
