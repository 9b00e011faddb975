#pragma once
class QApplication;

namespace hw::ui {

// Japanese texts read best in a Japanese face; other scripts fall back as usual.
void UseJapaneseFont(QApplication& app);

}  // namespace hw::ui
