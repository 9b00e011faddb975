// The GUI tests run in one QApplication (offscreen) with a Japanese font where installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "ui/appfont.h"
#include "core/translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);
  // The texts in Japanese, as written; a test that wants English installs its translation.
  hw::InstallTranslations(app, hw::LanguageChoice::Japanese);
  if (QCoreApplication::translate("QPlatformTheme", "Cancel") == "Cancel") {
    std::fprintf(stderr, "Qt's Japanese translation (qt6-translations-l10n) is not installed\n");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
