#pragma once
// The program's texts are written in Japanese and translated to English through Qt's
// translation files; everything a user reads goes through Tr().
#include <QCoreApplication>
#include <QString>
#include <concepts>
#include <string>
#include <string_view>

namespace hw {

// lupdate reads Tr like QCoreApplication::translate: a literal context and a literal source.
inline QString Tr(const char* context, const char* source) {
  return QCoreApplication::translate(context, source);
}
// The same source in two places of one context that read differently in English.
inline QString Tr(const char* context, const char* source, const char* disambiguation) {
  return QCoreApplication::translate(context, source, disambiguation);
}

class CGlobalDataStorage;

// A text's arguments as QString::arg takes them: UTF-8 text, or a number in decimal.
inline QString TrArg(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
template <std::integral Number>
QString TrArg(Number n) {
  return QString::number(n);
}

enum class LanguageChoice { Automatic, Japanese, English };

// [Window] LANGUAGE of the settings file: "ja", "en", anything else (or none) automatic.
LanguageChoice ReadLanguageChoice(const std::string& iniPath);
bool WriteLanguageChoice(const std::string& iniPath, LanguageChoice choice);
// The settings file the choice is read from: the one the settings came from, else their own.
std::string LanguageSettingsPath(const CGlobalDataStorage& gds);

// Automatic follows the first UI language of the system locale (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, as Qt reads them): Japanese when it is Japanese, English otherwise.
bool ChoosesJapanese(LanguageChoice choice);

// Installs the English translation, or Qt's own Japanese texts, for the rest of the process;
// returns whether the texts are English. A missing translation leaves the Japanese sources.
bool InstallTranslations(QCoreApplication& app, LanguageChoice choice);

}  // namespace hw
