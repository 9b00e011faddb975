#pragma once
// Text at the views' boundary: the program's own texts and the records' are UTF-8.
#include <QString>
#include <string>
#include <string_view>

#include "core/cp932.h"
#include "core/translation.h"

namespace hw::ui {

inline QString Qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A record's text for a one-line cell or field.
inline QString FieldQs(std::string_view text) { return Qs(PrintableLine(text)); }

// A stored text for a multi-line box: tabs and line breaks as they are stored.
inline QString MultiLineQs(std::string_view text) { return Qs(PrintableLines(text)); }

// What a multi-line box hands back for a text that was stored as `stored`. A box gives every
// line break as LF, so a text the operator left as it was is stored as it was, byte for byte;
// an edited text gets the stored text's line breaks: LF alone when it had only those, else
// CR LF, as the profile's original program writes them.
inline std::string MultiLineText(const QString& edited, std::string_view stored) {
  QString shown = MultiLineQs(stored);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  if (edited == shown) return std::string(stored);
  const bool lfOnly = stored.find('\n') != std::string_view::npos &&
                      stored.find("\r\n") == std::string_view::npos;
  QString text = edited;
  if (!lfOnly) text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace hw::ui
