#include "ui/appfont.h"

#include <QApplication>
#include <QFontDatabase>

namespace hw::ui {

void UseJapaneseFont(QApplication& app) {
  for (const char* family : {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic"}) {
    if (QFontDatabase::families().contains(family)) {
      QFont font(family);
      font.setPointSize(9);
      app.setFont(font);
      return;
    }
  }
}

}  // namespace hw::ui
