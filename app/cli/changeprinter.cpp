#include "changeprinter.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "clicontext.h"

namespace hw::cli {

CChangePrinter::CChangePrinter(ExportFormat format, std::vector<ExtraColumn> extra)
    : extra_(std::move(extra)) {
  if (format == ExportFormat::Tsv) return;
  std::vector<std::string> keys{"time", "event", "ip", "mac", "detail"};
  for (const ExtraColumn& column : extra_) keys.push_back(column.key);
  table_.emplace(format, std::move(keys), PrintText);
}

void CChangePrinter::Print(const std::string& event, const std::string& address,
                           const std::string& mac, const std::string& detail,
                           const std::vector<ExportValue>& extra) {
  if (table_) return Write(event, address, mac, detail, extra);
  std::vector<std::string> row{event, address, mac};
  if (!detail.empty() || !extra.empty()) row.push_back(detail);
  for (const ExportValue& value : extra) row.push_back(value.text);
  PrintLine(row);
}

void CChangePrinter::Print(const ScanEvent& e) {
  const bool host = e.kind == ScanEvent::Kind::HostNameApplied;
  const std::string kind = host ? "host" : e.group ? "workgroup" : "computer";
  if (table_) return Write(host || !e.group ? kind + "-name" : kind, e.address, e.mac, e.name, {});
  PrintLine({"name", e.address, kind, e.name});
}

void CChangePrinter::Write(const std::string& event, const std::string& address,
                           const std::string& mac, const std::string& detail,
                           const std::vector<ExportValue>& extra) {
  std::vector<ExportValue> row{TimeValue(std::time(nullptr)), TextValue(event),
                               TextValue(address), TextValue(mac), TextValue(detail)};
  for (size_t i = 0; i < extra_.size(); ++i)
    row.push_back(i < extra.size() ? extra[i] : extra_[i].absent);
  table_->Write(row);
}

void CChangePrinter::PrintLine(std::vector<std::string> fields) {
  fields.insert(fields.begin(), TimeValue(std::time(nullptr)).text);
  PrintRow(fields);
  std::fflush(stdout);
}

}  // namespace hw::cli
