#pragma once
// Typed text on its way into a record, whose texts the profile keeps in code page 932: what
// cannot be written there is refused with a message instead of being stored as '?', and
// one-line fields stop at their limit in code page 932 bytes while typing.
#include <QString>
#include <cstddef>
#include <optional>
#include <string>

class QLineEdit;
class QWidget;

namespace hw::ui {

// The first character of text that code page 932 cannot hold; none when all of it converts.
std::optional<QString> FirstNonCp932Char(const QString& text);

// The text for a record (UTF-8); on a character code page 932 cannot hold, tells the operator
// which field (its shown, translated name) and which character (caption "入力エラー") and
// returns none.
std::optional<std::string> Cp932OrRefuse(QWidget* parent, const QString& text, const QString& fieldName);

// The field keeps at most maxBytes bytes of code page 932 text while the operator types;
// what does not fit is cut at a whole character.
void LimitCp932Bytes(QLineEdit* field, size_t maxBytes);

}  // namespace hw::ui
