// The profile commands: list the records of the three profile files, or rewrite them.
#include <cstdio>

#include "commands.h"
#include "model/datatree.h"

namespace hw::cli {

namespace {

// A stored text as it is: tabs and line breaks reach PrintRow, which escapes them; other
// control bytes are masked.
template <size_t N>
std::string Utf8(const char (&field)[N]) {
  return Cp932ToUtf8MultiLine(FieldText(field));
}

std::string WatchItemsText(const CItemNode& node) {
  std::string text;
  for (int32_t i = 0; i < node.watchItemCount; ++i) {
    if (i) text += ',';
    text += std::to_string(node.watchItems[i].port) + ':' +
            std::to_string(node.watchItems[i].enabled);
  }
  return text;
}

}  // namespace

int CmdNodes(CliContext& ctx) {
  CDataTree store;
  if (!LoadProfile(ctx, store)) return kExitFileError;
  for (CItemNode* n : store.nodes.Snapshot()) {
    PrintRow({Utf8(n->ipAddress), Utf8(n->macAddress), Utf8(n->computerName), Utf8(n->workgroup),
              std::to_string(n->nodeType), std::to_string(n->dhcpAssigned),
              std::to_string(n->watchEnabled), std::to_string(n->arpItemChecked), Utf8(n->memo),
              Utf8(n->remoteCommand), WatchItemsText(*n)});
  }
  return 0;
}

int CmdSegments(CliContext& ctx) {
  CDataTree store;
  if (!LoadProfile(ctx, store)) return kExitFileError;
  for (CItemIpSegment* s : store.segments.Snapshot())
    PrintRow({Utf8(s->networkAddress), Utf8(s->netmask)});
  return 0;
}

int CmdServices(CliContext& ctx) {
  CDataTree store;
  if (!LoadProfile(ctx, store)) return kExitFileError;
  for (CItemPScan* s : store.services.Snapshot()) {
    PrintRow({std::to_string(s->port), std::to_string(s->scanEnabled), Utf8(s->serviceName),
              Utf8(s->description)});
  }
  return 0;
}

int CmdRepair(CliContext& ctx) {
  CDataTree store;
  if (!LoadProfile(ctx, store)) return kExitFileError;
  for (const std::string& path : store.lastLoad.damagedFiles)
    std::fprintf(stderr, "hostwarden-cli: %s was cut short; the records before the cut are kept\n",
                 path.c_str());
  if (!SaveProfile(ctx, store)) return kExitFileError;
  std::printf("nodes %d\nsegments %d\nservices %d\n", store.lastLoad.nodes,
              store.lastLoad.segments, store.lastLoad.services);
  return 0;
}

}  // namespace hw::cli
