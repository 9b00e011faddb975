#pragma once
// Tables of records in the three shapes scripts and spreadsheets read: tab-separated lines
// (fields escaped, no header), CSV (RFC 4180: a header row, quoted where needed, CR LF line
// ends, UTF-8, no cell a spreadsheet would run as a formula) and JSON (an array of objects
// whose keys keep the table's order). Rows are written as they come, so a long-running command
// streams them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class ExportFormat { Tsv, Csv, Json };

// "tsv", "csv" or "json"; none for anything else.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// One value in its two spellings: the text of a TSV or CSV field and a JSON literal.
struct ExportValue {
  std::string text;
  std::string json;
};
ExportValue TextValue(const std::string& utf8);
ExportValue NumberValue(int64_t number);
ExportValue FlagValue(bool flag);          // 1/0, true/false
ExportValue TimeValue(int64_t seconds);    // local ISO 8601 with its offset (+00:00, never Z); empty/null for 0
ExportValue JsonValue(std::string text, std::string json);  // a composite value

// A JSON string literal of UTF-8 text; invalid sequences become U+FFFD.
std::string JsonString(std::string_view utf8);
// A TSV field: backslash, tab and line breaks escaped.
std::string TsvField(std::string_view utf8);
// A CSV field: a cell a spreadsheet would take for a formula (one that begins with =, +, -, @,
// a tab or a CR, OWASP's CSV-injection rule) gets a leading ', so it shows as text; a negative
// whole number such as "-3" stays a number. The field is quoted when it holds a comma, quote or
// line break.
std::string CsvField(std::string_view utf8);

class CRecordWriter {
 public:
  using Sink = std::function<void(const std::string&)>;
  // Writes the CSV header or the JSON array's opening at once.
  CRecordWriter(ExportFormat format, std::vector<std::string> keys, Sink sink);
  ~CRecordWriter();  // finishes the table if Finish was not called
  CRecordWriter(const CRecordWriter&) = delete;
  CRecordWriter& operator=(const CRecordWriter&) = delete;

  // One record, its values in the order of the keys.
  void Write(const std::vector<ExportValue>& values);
  // Closes the JSON array; a no-op for the line formats and on a second call.
  void Finish();

 private:
  const ExportFormat format_;
  const std::vector<std::string> keys_;
  const Sink sink_;
  size_t rows_ = 0;
  bool finished_ = false;
};

}  // namespace hw
