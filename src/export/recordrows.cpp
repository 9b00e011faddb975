#include "export/recordrows.h"

#include "model/ipv6addresses.h"
#include "vendor/vendorregistry.h"

namespace hw {

namespace {

// The watch items: "port:enabled,..." as text, an array of objects in JSON.
ExportValue WatchItemsValue(const CItemNode& node) {
  std::string text, json = "[";
  for (int32_t i = 0; i < node.watchItemCount; ++i) {
    const WatchItem& item = node.watchItems[i];
    text += (i ? "," : "") + std::to_string(item.port) + ':' + std::to_string(item.enabled);
    json += std::string(i ? ", " : "") + "{\"port\": " + std::to_string(item.port) +
            ", \"enabled\": " + (item.enabled ? "true" : "false") + "}";
  }
  return JsonValue(text, json + "]");
}

// The IPv6 addresses: separated by a space as text, an array of strings in JSON.
ExportValue Ipv6Value(const CItemNode& node) {
  std::string json = "[";
  for (const std::string& address : node.ipv6Addresses)
    json += (json.size() > 1 ? ", " : "") + JsonString(address);
  return JsonValue(JoinIpv6(node.ipv6Addresses), json + "]");
}

}  // namespace

const char* WatchStatusName(WatchStatus status) {
  switch (status) {
    case WatchStatus::Up: return "up";
    case WatchStatus::Down: return "down";
    case WatchStatus::ServiceStopped: return "service-stopped";
    default: return "unknown";
  }
}

const std::vector<std::string>& NodeExportKeys() {
  static const std::vector<std::string> keys = {"ip",      "mac",   "vendor",    "name",
                                                "workgroup", "type", "dhcp",      "watched",
                                                "state",   "lastReply", "memo", "items",
                                                "hostName", "ipv6"};
  return keys;
}

std::vector<ExportValue> NodeExportValues(const CItemNode& node, const CVendorTable* vendors) {
  const std::string mac = StoredText(node.macAddress);
  return {TextValue(StoredText(node.ipAddress)),
          TextValue(mac),
          TextValue(MakerText(vendors, mac)),
          TextValue(StoredText(node.computerName)),
          TextValue(StoredText(node.workgroup)),
          TextValue(NodeTypeName(node.nodeType)),
          FlagValue(node.dhcpAssigned),
          FlagValue(node.watchEnabled),
          TextValue(WatchStatusName(NodeWatchStatus(node))),
          TimeValue(node.lastArpReply),
          TextValue(StoredText(node.memo)),
          WatchItemsValue(node),
          TextValue(StoredText(node.hostName)),
          Ipv6Value(node)};
}

const std::vector<std::string>& SegmentExportKeys() {
  static const std::vector<std::string> keys = {"network", "netmask"};
  return keys;
}

std::vector<ExportValue> SegmentExportValues(const CItemIpSegment& segment) {
  return {TextValue(StoredText(segment.networkAddress)), TextValue(StoredText(segment.netmask))};
}

const std::vector<std::string>& ServiceExportKeys() {
  static const std::vector<std::string> keys = {"port", "enabled", "name", "description"};
  return keys;
}

std::vector<ExportValue> ServiceExportValues(const CItemPScan& service) {
  return {NumberValue(service.port), FlagValue(service.scanEnabled),
          TextValue(StoredText(service.serviceName)), TextValue(StoredText(service.description))};
}

}  // namespace hw
