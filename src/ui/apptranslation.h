#pragma once
class QApplication;

namespace hw::ui {

// Qt's own texts (the standard buttons of message boxes and dialogs) in Japanese, like the
// rest of the window; false when Qt's Japanese translation is not installed.
bool UseJapaneseQtTexts(QApplication& app);

}  // namespace hw::ui
