#include "core/settings.h"

#include <QSettings>
#include <QStringList>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>

#include "core/privatefile.h"
#include "core/result.h"
#include "core/translation.h"

namespace hw {

int32_t TimevalToMs(Duration d) { return d.seconds * 1000 + d.microseconds / 1000; }

Duration MsToTimeval(int32_t ms) { return {ms / 1000, (ms % 1000) * 1000}; }

int32_t DecimalValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) value = int64_t(INT32_MAX) + 1;  // saturate; sign applied below
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<int32_t>(value);
}

namespace {

enum class Kind { Flag, Int, Timeout, Port };

struct Key {
  const char* section;
  const char* name;
  Kind kind;
  int32_t Settings::*intField;
  Duration Settings::*durationField;
  int32_t least = 1;  // a smaller value in the file leaves the default
};

// Every numeric key in the order of the settings table.
const Key kKeys[] = {
    {"INITIAL", "HIDE_IFCFG", Kind::Flag, &Settings::hideIfcfg, nullptr},
    {"INITIAL", "HIDE_STATBAR", Kind::Flag, &Settings::hideStatbar, nullptr},
    {"INITIAL", "EXEC_SCAN", Kind::Flag, &Settings::execScan, nullptr},
    {"INITIAL", "EXEC_WATCHING", Kind::Flag, &Settings::execWatching, nullptr},
    {"COMM", "ARP_DELAY", Kind::Int, &Settings::arpDelay, nullptr},
    {"COMM", "PSCAN_MAXTHREADS", Kind::Int, &Settings::pscanMaxThreads, nullptr},
    {"COMM", "PSCAN_TOUT", Kind::Timeout, nullptr, &Settings::pscanTout},
    {"COMM", "WOL_PORT", Kind::Port, nullptr, nullptr},
    {"WATCHING", "IDLE_TIME", Kind::Int, &Settings::idleTime, nullptr},
    // A countdown of 1 runs out at the end of the very cycle whose reply set it: every node
    // would be declared down each cycle.
    {"WATCHING", "OFFLINE_CNT", Kind::Int, &Settings::offlineCnt, nullptr, 2},
    {"WATCHING", "CONN_TOUT", Kind::Timeout, nullptr, &Settings::connTout},
    {"WATCHING", "RECV_TOUT", Kind::Timeout, nullptr, &Settings::recvTout},
    {"WATCHING", "METRICS", Kind::Flag, &Settings::metrics, nullptr},
    {"WATCHING", "METRICS_PORT", Kind::Int, &Settings::metricsPort, nullptr},
    {"HISTORY", "RETENTION_DAYS", Kind::Int, &Settings::historyRetentionDays, nullptr},
    {"NOTIFICATIONS", "HIDE", Kind::Flag, &Settings::hideNotifications, nullptr},
    {"ARPGUARD", "ENABLED", Kind::Flag, &Settings::arpGuard, nullptr},
    {"ARPGUARD", "MANY_ADDRESSES", Kind::Int, &Settings::guardManyAddresses, nullptr, 2},
};

QString KeyPath(const Key& k) { return QString("%1/%2").arg(k.section, k.name); }

// A value as stored; QSettings hands a list back for texts with commas, which we join again.
std::string ReadText(QSettings& ini, const QString& path) {
  QVariant v = ini.value(path);
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(',').toStdString();
  return v.toString().toStdString();
}

// Applies a value that is at least the key's least, as the dialog and the file reader both do.
void ApplyValue(const Key& k, int32_t value, Settings& s) {
  if (value < k.least) return;
  switch (k.kind) {
    case Kind::Flag:
    case Kind::Int: s.*k.intField = value; break;
    case Kind::Timeout: s.*k.durationField = MsToTimeval(value); break;
    case Kind::Port: s.wolPort = static_cast<uint16_t>(value & 0xFFFF); break;
  }
}

int32_t ValueOf(const Key& k, const Settings& s) {
  switch (k.kind) {
    case Kind::Flag: return s.*k.intField ? 1 : 0;
    case Kind::Int: return s.*k.intField;
    case Kind::Timeout: return TimevalToMs(s.*k.durationField);
    case Kind::Port: return s.wolPort;
  }
  return 0;
}

}  // namespace

Settings LoadSettingsFile(const std::string& iniPath) {
  Settings s;
  QSettings ini(QString::fromStdString(iniPath), QSettings::IniFormat);
  s.selnic = ReadText(ini, "NIC/SELNIC").substr(0, 1023);
  s.guardExpected = ExpectedMacs(ReadText(ini, "ARPGUARD/EXPECTED"));
  if (std::string address = ReadText(ini, "WATCHING/METRICS_ADDRESS"); !address.empty())
    s.metricsAddress = address.substr(0, 255);
  for (const Key& k : kKeys) {
    std::string text = ReadText(ini, KeyPath(k));
    if (!text.empty()) ApplyValue(k, DecimalValue(text), s);
  }
  return s;
}

int32_t SaveSettingsFile(const std::string& iniPath, const Settings& s) {
  QSettings ini(QString::fromStdString(iniPath), QSettings::IniFormat);
  ini.setValue("NIC/SELNIC", QString::fromStdString(s.selnic));
  for (const Key& k : kKeys) ini.setValue(KeyPath(k), QString::number(ValueOf(k, s)));
  ini.setValue("ARPGUARD/EXPECTED", QString::fromStdString(s.guardExpected));
  ini.setValue("WATCHING/METRICS_ADDRESS", QString::fromStdString(s.metricsAddress));
  return CommitSettings(ini);
}

int32_t CommitSettings(QSettings& ini) {
  // QSettings replaces the file with one of the same mode, so the mode is set beforehand, for
  // every writer of the file (settings, window layout, export folder).
  const std::string path = ini.fileName().toStdString();
  if (!MakeFilePrivate(path, true))
    return RecordResult(rc::SettingsWriteFailed, path + ": " + std::system_category().message(errno));
  ini.sync();
  if (ini.status() == QSettings::NoError) return rc::Ok;
  const char* reason = ini.status() == QSettings::FormatError ? "the file is not in INI format"
                                                              : "the file could not be written";
  return RecordResult(rc::SettingsWriteFailed, ini.fileName().toStdString() + ": " + reason);
}

std::string ExpectedMacs(std::string_view text) {
  constexpr size_t kMost = 256;  // a router or two with virtual MACs, not an inventory
  std::string out;
  size_t count = 0;
  size_t i = 0;
  while (i < text.size() && count < kMost) {
    size_t end = text.find_first_of(", \t", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end + 1;
    if (word.size() != 17) continue;
    std::string mac;
    for (size_t k = 0; k < 17; ++k) {
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[k])));
      bool separator = k % 3 == 2;
      if (separator ? (c != ':' && c != '-') : !std::isxdigit(static_cast<unsigned char>(c))) break;
      mac += separator ? ':' : c;
    }
    if (mac.size() != 17 || out.find(mac) != std::string::npos) continue;
    out += (out.empty() ? "" : ",") + mac;
    ++count;
  }
  return out;
}

std::string SettingsListing(const Settings& s) {
  std::string out = "NIC/SELNIC=" + s.selnic + "\n";
  for (const Key& k : kKeys)
    out += std::string(k.section) + "/" + k.name + "=" + std::to_string(ValueOf(k, s)) + "\n";
  out += "ARPGUARD/EXPECTED=" + s.guardExpected + "\n";
  out += "WATCHING/METRICS_ADDRESS=" + s.metricsAddress + "\n";
  return out;
}

namespace {

struct FieldRule {
  std::string SettingsFields::*field;
  SettingsPage page;
  int index;
  int32_t low, high;
  const char* message;
  const Key* key;
};

const FieldRule kRules[] = {
    {&SettingsFields::arpDelay, SettingsPage::Communication, 0, 10, 1000,
     QT_TRANSLATE_NOOP("Settings", "ARP送信間隔は 10～1000(msec) として下さい"), &kKeys[4]},
    {&SettingsFields::pscanMaxThreads, SettingsPage::Communication, 1, 5, 60,
     QT_TRANSLATE_NOOP("Settings", "最大スレッド数は 5～60 として下さい"), &kKeys[5]},
    {&SettingsFields::pscanTout, SettingsPage::Communication, 2, 500, 3000,
     QT_TRANSLATE_NOOP("Settings", "ポートスキャン時のタイムアウトは 500～3000(msec) として下さい"), &kKeys[6]},
    {&SettingsFields::wolPort, SettingsPage::Communication, 3, 1, 65535,
     QT_TRANSLATE_NOOP("Settings", "WakeOnLANのポート番号は 1～65535 として下さい"), &kKeys[7]},
    {&SettingsFields::idleTime, SettingsPage::Watch, 0, 1, 600,
     QT_TRANSLATE_NOOP("Settings", "アイドル時間は 1～600(秒) として下さい"), &kKeys[8]},
    {&SettingsFields::offlineCnt, SettingsPage::Watch, 1, 2, 10,
     QT_TRANSLATE_NOOP("Settings", "オフライン判定までの周回数は 2～10 として下さい"), &kKeys[9]},
    {&SettingsFields::connTout, SettingsPage::Watch, 2, 500, 3000,
     QT_TRANSLATE_NOOP("Settings", "TCPサービスのコネクトタイムアウトは 500～3000(msec) として下さい"), &kKeys[10]},
    {&SettingsFields::recvTout, SettingsPage::Watch, 3, 500, 3000,
     QT_TRANSLATE_NOOP("Settings", "TCPサービスの受信タイムアウトは 500～3000(msec) として下さい"), &kKeys[11]},
};

bool PageShown(SettingsPage p, bool commShown, bool watchShown) {
  return p == SettingsPage::Communication ? commShown : watchShown;
}

}  // namespace

std::optional<FieldError> ValidateSettingsFields(const SettingsFields& f, bool commShown,
                                                 bool watchShown) {
  for (const FieldRule& r : kRules) {
    if (!PageShown(r.page, commShown, watchShown)) continue;
    int32_t v = DecimalValue(f.*r.field);
    if (v < r.low || v > r.high) return FieldError{r.page, r.index, Tr("Settings", r.message).toStdString()};
  }
  return std::nullopt;
}

void ApplySettingsFields(const SettingsFields& f, bool commShown, bool watchShown, Settings& s) {
  for (const FieldRule& r : kRules)
    if (PageShown(r.page, commShown, watchShown)) ApplyValue(*r.key, DecimalValue(f.*r.field), s);
}

SettingsFields FieldsFromSettings(const Settings& s) {
  SettingsFields f;
  for (const FieldRule& r : kRules) f.*r.field = std::to_string(ValueOf(*r.key, s));
  return f;
}

}  // namespace hw
