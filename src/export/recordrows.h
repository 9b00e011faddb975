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

// A record's text for output, line breaks kept.
inline std::string StoredText(std::string_view text) { return PrintableLines(text); }

// "up", "down", "service-stopped" or "unknown".
const char* WatchStatusName(WatchStatus status);

}  // namespace hw
