// The profile commands: list the records of the three profile files, or rewrite them.
#include <cstdio>

#include "commands.h"
#include "export/recordrows.h"
#include "model/datatree.h"
#include "model/ipv6addresses.h"
#include "model/profilefiles.h"
#include "vendor/vendorregistry.h"

namespace hw::cli {

namespace {

std::string WatchItemsText(const CItemNode& node) {
  std::string text;
  for (int32_t i = 0; i < node.watchItemCount; ++i) {
    if (i) text += ',';
    text += std::to_string(node.watchItems[i].port) + ':' +
            std::to_string(node.watchItems[i].enabled);
  }
  return text;
}

// Lists one container's records in the shape --format asks for.
template <typename Records, typename Values>
int ListRecords(CliContext& ctx, const char* command, Records records,
                const std::vector<std::string>& keys, Values values) {
  std::optional<ExportFormat> format = FormatOption(ctx, command);
  if (!format) return kExitUsage;
  CDataTree store;
  CProfileFiles files(store, ctx.profileDirectory);
  if (!LoadProfile(ctx, files)) return kExitFileError;
  CRecordWriter out(*format, keys, PrintText);
  for (const auto* record : records(store)) out.Write(values(*record));
  return kExitOk;
}

}  // namespace

// The tab-separated node line scripts already read; the maker, the host name and the IPv6
// addresses come last, so that the fields before them keep their places.
void PrintNodeLine(const CItemNode& n, const CVendorTable& vendors) {
  const std::string mac = StoredText(n.macAddress);
  PrintRow({StoredText(n.ipAddress), mac, StoredText(n.computerName), StoredText(n.workgroup),
            std::to_string(static_cast<int>(n.nodeType)), std::to_string(n.dhcpAssigned),
            std::to_string(n.watchEnabled), std::to_string(n.arpItemChecked), StoredText(n.memo),
            StoredText(n.remoteCommand), WatchItemsText(n), MakerText(&vendors, mac),
            StoredText(n.hostName), JoinIpv6(n.ipv6Addresses)});
}

int CmdNodes(CliContext& ctx) {
  const CVendorTable& vendors = CVendorRegistry::Shared().WaitForTable();
  if (ctx.options.Value("--format", "tsv") == "tsv") {
    CDataTree store;
    CProfileFiles files(store, ctx.profileDirectory);
    if (!LoadProfile(ctx, files)) return kExitFileError;
    for (CItemNode* n : store.nodes.Snapshot()) PrintNodeLine(*n, vendors);
    return kExitOk;
  }
  return ListRecords(ctx, "nodes", [](CDataTree& s) { return s.nodes.Snapshot(); }, NodeExportKeys(),
                     [&](const CItemNode& n) { return NodeExportValues(n, &vendors); });
}

int CmdSegments(CliContext& ctx) {
  return ListRecords(ctx, "segments", [](CDataTree& s) { return s.segments.Snapshot(); }, SegmentExportKeys(),
                     SegmentExportValues);
}

int CmdServices(CliContext& ctx) {
  return ListRecords(ctx, "services", [](CDataTree& s) { return s.services.Snapshot(); }, ServiceExportKeys(),
                     ServiceExportValues);
}

int CmdRepair(CliContext& ctx) {
  CDataTree store;
  CProfileFiles files(store, ctx.profileDirectory);
  if (!LoadProfile(ctx, files)) return kExitFileError;
  for (const std::string& path : files.lastLoad.damagedFiles)
    std::fprintf(stderr, "hostwarden-cli: %s was cut short; the records before the cut are kept\n",
                 path.c_str());
  if (!SaveProfile(ctx, files)) return kExitFileError;
  std::printf("nodes %d\nsegments %d\nservices %d\n", files.lastLoad.nodes,
              files.lastLoad.segments, files.lastLoad.services);
  return 0;
}

}  // namespace hw::cli
