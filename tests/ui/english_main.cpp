// The English walk runs in a QApplication of its own with the English translation installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "core/translation.h"
#include "ui/appfont.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);  // data may hold Japanese
  if (!hw::InstallTranslations(app, hw::LanguageChoice::English)) {
    std::fprintf(stderr, "the English translation could not be loaded\n");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
