#pragma once
// Text at the views' boundary: the program's own texts are UTF-8, record fields code page 932.
#include <QString>
#include <string>
#include <string_view>

#include "core/cp932.h"

namespace hw::ui {

inline QString Qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A record's fixed code page 932 field, for display.
template <size_t N>
QString FieldQs(const char (&field)[N]) {
  return Qs(Cp932ToUtf8(FieldText(field)));
}

// What the user typed, as code page 932 for a record field.
inline std::string ToCp932(const QString& text) { return Utf8ToCp932(text.toStdString()); }

}  // namespace hw::ui
