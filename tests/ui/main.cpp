// The GUI tests run in one QApplication (offscreen) with a Japanese font where installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "ui/appfont.h"
#include "ui/apptranslation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);
  if (!hw::ui::UseJapaneseQtTexts(app)) {
    std::fprintf(stderr, "Qt's Japanese translation (qt6-translations-l10n) is not installed\n");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
