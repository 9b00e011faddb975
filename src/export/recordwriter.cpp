#include "export/recordwriter.h"

#include <QDateTime>
#include <QString>
#include <cassert>

namespace hw {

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
  QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
  return TextValue(time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate).toStdString());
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
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) out += c == '"' ? std::string("\"\"") : std::string(1, c);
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
