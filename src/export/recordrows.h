#pragma once
// The profile's records as export rows: the same keys and values for the window's export and
// for the headless front end's --format csv|json.
#include <string>
#include <vector>

#include "export/recordwriter.h"
#include "model/records.h"

namespace hw {

class CVendorTable;

const std::vector<std::string>& NodeExportKeys();
// vendors may be null (the registries not loaded): makers are then empty, private MACs flagged.
std::vector<ExportValue> NodeExportValues(const CItemNode& node, const CVendorTable* vendors);

const std::vector<std::string>& SegmentExportKeys();
std::vector<ExportValue> SegmentExportValues(const CItemIpSegment& segment);

const std::vector<std::string>& ServiceExportKeys();
std::vector<ExportValue> ServiceExportValues(const CItemPScan& service);

// A stored code page 932 text field as UTF-8, line breaks kept.
template <size_t N>
std::string StoredText(const char (&field)[N]) {
  return Cp932ToUtf8MultiLine(FieldText(field));
}

// "up", "down", "service-stopped" or "unknown".
const char* WatchStatusName(WatchStatus status);

}  // namespace hw
