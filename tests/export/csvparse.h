#pragma once
// A small RFC 4180 reader for reading exports back: quoted fields with doubled quotes and line
// breaks, records ended by CR LF.
#include <QString>
#include <QStringList>
#include <vector>

namespace hw::test {

inline std::vector<QStringList> ParseCsv(const QString& text) {
  std::vector<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c != '"') field += c;
      else if (i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record << field, field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record << field, field.clear(), ++i;
      records.push_back(record), record.clear();
    } else {
      field += c;
    }
  }
  return records;
}

}  // namespace hw::test
