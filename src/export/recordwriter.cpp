#include "export/recordwriter.h"

#include <QDateTime>
#include <QString>
#include <cassert>
#include <cstdlib>

namespace hw {

namespace {

// Names, workgroups and memos come from the LAN: "=HYPERLINK(...)" must not run when the file
// is opened in a spreadsheet.
bool ReadsAsFormula(std::string_view cell) {
  if (cell.empty() || std::string_view("=+-@\t\r").find(cell[0]) == std::string_view::npos) return false;
  // A negative whole number is read as that number, never run; it stays a number.
  const bool negativeNumber = cell[0] == '-' && cell.size() > 1 &&
                              cell.find_first_not_of("0123456789", 1) == std::string_view::npos;
  return !negativeNumber;
}

}  // namespace

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  if (name == "tsv") return ExportFormat::Tsv;
  if (name == "csv") return ExportFormat::Csv;
  if (name == "json") return ExportFormat::Json;
  return std::nullopt;
}

ExportValue TextValue(const std::string& utf8) { return {utf8, JsonString(utf8)}; }

ExportValue NumberValue(int64_t number) {
  std::string text = std::to_string(number);
  return {text, text};
}

ExportValue FlagValue(bool flag) { return {flag ? "1" : "0", flag ? "true" : "false"}; }

ExportValue TimeValue(int64_t seconds) {
  if (seconds == 0) return {"", "null"};
  // Qt writes a zero offset as "Z", which reads as UTC rather than as the local time it is.
  const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
  const int offset = local.offsetFromUtc();
  const QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
                       QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 3600,
                                         std::abs(offset) % 3600 / 60);
  return TextValue(text.toStdString());
}

ExportValue JsonValue(std::string text, std::string json) { return {std::move(text), std::move(json)}; }

std::string JsonString(std::string_view utf8) {
  const std::string valid = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                                .toUtf8()
                                .toStdString();
  std::string out = "\"";
  for (char c : valid) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

std::string TsvField(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string CsvField(std::string_view utf8) {
  const std::string cell = ReadsAsFormula(utf8) ? "'" + std::string(utf8) : std::string(utf8);
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + '"';
}

CRecordWriter::CRecordWriter(ExportFormat format, std::vector<std::string> keys, Sink sink)
    : format_(format), keys_(std::move(keys)), sink_(std::move(sink)) {
  if (format_ == ExportFormat::Json) {
    sink_("[");
  } else if (format_ == ExportFormat::Csv) {
    std::string header;
    for (size_t i = 0; i < keys_.size(); ++i) header += (i ? "," : "") + CsvField(keys_[i]);
    sink_(header + "\r\n");
  }
}

CRecordWriter::~CRecordWriter() { Finish(); }

void CRecordWriter::Write(const std::vector<ExportValue>& values) {
  assert(values.size() == keys_.size());
  std::string line;
  switch (format_) {
    case ExportFormat::Tsv:
      for (size_t i = 0; i < values.size(); ++i) line += (i ? "\t" : "") + TsvField(values[i].text);
      line += '\n';
      break;
    case ExportFormat::Csv:
      for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + CsvField(values[i].text);
      line += "\r\n";
      break;
    case ExportFormat::Json:
      line = rows_ ? ",\n  {" : "\n  {";
      for (size_t i = 0; i < values.size(); ++i)
        line += (i ? ", " : "") + JsonString(keys_[i]) + ": " + values[i].json;
      line += '}';
      break;
  }
  ++rows_;
  sink_(line);
}

void CRecordWriter::Finish() {
  if (finished_) return;
  finished_ = true;
  if (format_ == ExportFormat::Json) sink_(rows_ ? "\n]\n" : "]\n");
}

}  // namespace hw
