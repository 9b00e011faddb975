#include "ui/cp932input.h"

#include <QLineEdit>

#include "core/cp932.h"
#include "ui/messagebox.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {
// The character's bytes in code page 932; 0 when it has none (the converter writes '?' for
// what it cannot map, and no other character but '?' itself maps to '?').
size_t Cp932Width(char32_t c) {
  if (c < 0x80) return 1;
  std::string bytes = Utf8ToCp932(QString::fromUcs4(&c, 1).toStdString());
  return bytes.find('?') == std::string::npos ? bytes.size() : 0;
}
}  // namespace

std::optional<QString> FirstNonCp932Char(const QString& text) {
  const std::string utf8 = text.toStdString();
  const std::string_view bad = hw::FirstNonCp932Char(utf8);
  if (bad.empty()) return std::nullopt;
  return QString::fromUtf8(bad.data(), static_cast<qsizetype>(bad.size()));
}

std::optional<std::string> Cp932OrRefuse(QWidget* parent, const QString& text, const QString& fieldName) {
  if (std::optional<QString> bad = FirstNonCp932Char(text)) {
    const QString message = Tr("Cp932Input",
                               "%1に保存できない文字「%2」が含まれています。\r\n"
                               "シフトJISで表せる文字に置き換えてください。")
                                .arg(fieldName, *bad);
    ShowMessageBox({parent, message.toStdString(), Tr("Cp932Input", "入力エラー").toStdString(),
                    MessageIcon::Warning, MessageButtons::Ok});
    return std::nullopt;
  }
  return text.toStdString();
}

void LimitCp932Bytes(QLineEdit* field, size_t maxBytes) {
  QObject::connect(field, &QLineEdit::textChanged, field, [field, maxBytes](const QString& text) {
    // Characters code page 932 cannot hold count as two bytes here; OK refuses them later.
    size_t bytes = 0;
    qsizetype keep = 0;
    for (char32_t c : text.toUcs4()) {
      size_t width = Cp932Width(c);
      if (width == 0) width = 2;
      if (bytes + width > maxBytes) break;
      bytes += width;
      keep += c > 0xFFFF ? 2 : 1;
    }
    if (keep == text.size()) return;
    const int cursor = field->cursorPosition();
    field->setText(text.left(keep));
    field->setCursorPosition(std::min<int>(cursor, static_cast<int>(keep)));
  });
}

}  // namespace hw::ui
