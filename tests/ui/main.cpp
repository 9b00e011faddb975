// The GUI tests run in one QApplication (offscreen) with a Japanese font where installed.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/appfont.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
