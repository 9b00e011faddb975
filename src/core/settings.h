#pragma once
// The settings file: keys, defaults, reading, writing and the dialog's validation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QSettings;

namespace hw {

struct Duration {
  int32_t seconds = 0;
  int32_t microseconds = 0;
  bool operator==(const Duration&) const = default;
};

int32_t TimevalToMs(Duration d);
Duration MsToTimeval(int32_t ms);

struct Settings {
  std::string selnic;  // adapter name of the selected interface, as read or to write
  int32_t hideIfcfg = 0;
  int32_t hideStatbar = 0;
  int32_t execScan = 0;
  int32_t execWatching = 0;
  int32_t arpDelay = 15;
  int32_t pscanMaxThreads = 50;
  Duration pscanTout{1, 500000};
  uint16_t wolPort = 49152;
  int32_t idleTime = 30;
  int32_t offlineCnt = 2;
  Duration connTout{1, 500000};
  Duration recvTout{1, 500000};
  int32_t historyRetentionDays = 365;  // event history rows older than this are pruned at start
  int32_t hideNotifications = 0;  // no desktop notifications of the watch's changes
  int32_t metrics = 0;             // the window serves Prometheus metrics while watch mode runs
  int32_t metricsPort = 9464;
  std::string metricsAddress = "127.0.0.1";
  int32_t arpGuard = 0;            // the ARP guard listens whenever an interface is selected
  int32_t guardManyAddresses = 16;  // more addresses than this from one MAC in a minute: alarm
  std::string guardExpected;       // MACs whose claims are no takeover, comma-separated
  bool operator==(const Settings&) const = default;
};

// The decimal value of a text: leading blanks, an optional sign, then digits up to the first
// non-digit; 0 when there are none ("12abc" is 12). Saturates instead of overflowing.
int32_t DecimalValue(const std::string& text);

// The MACs of a text (separated by commas or blanks, bytes by ':' or '-'), each once, as
// upper-case "XX:XX:XX:XX:XX:XX" joined by commas; what is not a MAC is left out.
std::string ExpectedMacs(std::string_view text);

// Reads the INI file; a missing file, key or a value that is not above 0 keeps the default.
Settings LoadSettingsFile(const std::string& iniPath);

// Writes every key in table order; 0, or rc::SettingsWriteFailed recorded with the path and
// the reason.
int32_t SaveSettingsFile(const std::string& iniPath, const Settings& s);

// Writes out what was set on ini: QSettings writes lazily, so a failure shows only here.
// 0, or rc::SettingsWriteFailed recorded with the file and the reason.
int32_t CommitSettings(QSettings& ini);

// The keys in table order as "SECTION/KEY=value" lines (time-outs in milliseconds).
std::string SettingsListing(const Settings& s);

// The dialog's numeric fields as typed, in page order.
struct SettingsFields {
  std::string arpDelay, pscanMaxThreads, pscanTout, wolPort;  // communication page
  std::string idleTime, offlineCnt, connTout, recvTout;       // watch page
};

enum class SettingsPage { Startup = 0, Communication = 1, Watch = 2 };

struct FieldError {
  SettingsPage page;
  int field;            // index of the field on its page, 0-based
  std::string message;  // the range message shown in the "入力範囲エラー" box
};

// Validates the pages that were shown, in page and field order; the first bad field wins.
std::optional<FieldError> ValidateSettingsFields(const SettingsFields& f, bool commShown,
                                                 bool watchShown);

// Copies the dialog's values into the settings: numeric values only when above 0.
void ApplySettingsFields(const SettingsFields& f, bool commShown, bool watchShown, Settings& s);

// The dialog's initial field texts.
SettingsFields FieldsFromSettings(const Settings& s);

}  // namespace hw
