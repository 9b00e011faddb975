#include "ui/apptranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace hw::ui {

bool UseJapaneseQtTexts(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace hw::ui
