// The GUI tests run in one QApplication (offscreen) with a Japanese font where installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QFontDatabase::families().contains("Noto Sans CJK JP")) app.setFont(QFont("Noto Sans CJK JP", 9));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
