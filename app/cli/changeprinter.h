#pragma once
// How the commands that run until stopped (watch, guard) print each change as it happens:
// tab-separated lines, or a table of time, event, address, MAC and detail, then the command's
// own columns, for --format csv|json.
#include <optional>
#include <string>
#include <vector>

#include "discovery/networkscan.h"
#include "export/recordwriter.h"

namespace hw::cli {

// A command's own column after detail, with the value of a row that has none.
struct ExtraColumn {
  std::string key;
  ExportValue absent;
};

class CChangePrinter {
 public:
  explicit CChangePrinter(ExportFormat format, std::vector<ExtraColumn> extra = {});

  // A line leaves out an empty detail that has nothing after it, and the extra values a row
  // does not give; a table row has every column.
  void Print(const std::string& event, const std::string& address, const std::string& mac,
             const std::string& detail = {}, const std::vector<ExportValue>& extra = {});
  // A name learnt: the line has the kind of name where the others have the MAC.
  void Print(const ScanEvent& e);

 private:
  void Write(const std::string& event, const std::string& address, const std::string& mac,
             const std::string& detail, const std::vector<ExportValue>& extra);
  void PrintLine(std::vector<std::string> fields);

  std::vector<ExtraColumn> extra_;
  std::optional<CRecordWriter> table_;
};

}  // namespace hw::cli
