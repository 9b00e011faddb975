#include "core/translation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "core/globaldata.h"
#include "core/result.h"
#include "core/settings.h"

namespace hw {
namespace {

constexpr char kKey[] = "Window/LANGUAGE";

bool Install(QCoreApplication& app, const QString& file, const QString& directory) {
  auto* translator = new QTranslator(&app);
  if (translator->load(file, directory) && QCoreApplication::installTranslator(translator)) return true;
  delete translator;
  return false;
}

}  // namespace

LanguageChoice ReadLanguageChoice(const std::string& iniPath) {
  QSettings ini(QString::fromStdString(iniPath), QSettings::IniFormat);
  const QString value = ini.value(kKey).toString().trimmed().toLower();
  if (value == "ja") return LanguageChoice::Japanese;
  if (value == "en") return LanguageChoice::English;
  return LanguageChoice::Automatic;
}

bool WriteLanguageChoice(const std::string& iniPath, LanguageChoice choice) {
  QSettings ini(QString::fromStdString(iniPath), QSettings::IniFormat);
  switch (choice) {
    case LanguageChoice::Automatic: ini.remove(kKey); break;
    case LanguageChoice::Japanese: ini.setValue(kKey, "ja"); break;
    case LanguageChoice::English: ini.setValue(kKey, "en"); break;
  }
  return CommitSettings(ini) == rc::Ok;
}

std::string LanguageSettingsPath(const CGlobalDataStorage& gds) {
  return gds.settingsSourcePath.empty() ? gds.iniPath : gds.settingsSourcePath;
}

bool ChoosesJapanese(LanguageChoice choice) {
  if (choice != LanguageChoice::Automatic) return choice == LanguageChoice::Japanese;
  const QStringList languages = QLocale::system().uiLanguages();
  return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Japanese;
}

bool InstallTranslations(QCoreApplication& app, LanguageChoice choice) {
  if (ChoosesJapanese(choice)) {
    // Qt's standard buttons; the program's own texts are Japanese already.
    Install(app, "qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return false;
  }
  return Install(app, "hostwarden_en", ":/i18n");
}

}  // namespace hw
