// The node command: one node of the profile, as nodes prints it, after setting what its options
// ask for (watched, the watched ports, DHCP, the memo) in one edit; the profile is then saved.
#include <cstdio>
#include <set>

#include "commands.h"
#include "core/cp932.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "vendor/vendorregistry.h"

namespace hw::cli {
namespace {

constexpr char kCommand[] = "node";

// What the options set; each one not given stays as it is.
struct NodeChanges {
  std::optional<uint8_t> watch;
  std::optional<uint8_t> dhcp;
  std::optional<std::vector<uint16_t>> ports;
  std::optional<std::string> memo;  // code page 932
  bool Any() const { return watch || dhcp || ports || memo; }
};

// "on" or "off" for a flag option; the error otherwise.
std::optional<std::string> ReadFlag(const CliContext& ctx, const std::string& name, std::optional<uint8_t>& flag) {
  if (!ctx.options.Has(name)) return {};
  const std::string value = ctx.options.Value(name);
  if (value != "on" && value != "off") return name + " must be on or off (not \"" + value + "\")";
  flag = value == "on" ? 1 : 0;
  return {};
}

// "80,443": each a port 1-65535, none twice; an empty list watches no port.
std::optional<std::string> ReadPorts(const CliContext& ctx, std::optional<std::vector<uint16_t>>& ports) {
  if (!ctx.options.Has("--items")) return {};
  const std::string list = ctx.options.Value("--items");
  ports.emplace();
  std::set<long> seen;
  for (size_t start = 0; start < list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string port = list.substr(start, comma - start);
    const bool digits = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    const long number = digits ? std::stol(port) : 0;
    if (number < 1 || number > 65535) return "--items wants ports 1-65535 separated by commas, not \"" + port + "\"";
    if (!seen.insert(number).second) return "--items names port " + port + " twice";
    ports->push_back(static_cast<uint16_t>(number));
    start = comma + 1;
    if (comma + 1 == list.size()) return "--items ends in a comma";
  }
  return {};
}

// The memo, at most kMemoMax bytes in code page 932 as the profile holds it.
std::optional<std::string> ReadMemo(const CliContext& ctx, std::optional<std::string>& memo) {
  if (!ctx.options.Has("--memo")) return {};
  const std::string text = ctx.options.Value("--memo");
  if (std::string_view bad = FirstNonCp932Char(text); !bad.empty())
    return "--memo holds \"" + std::string(bad) + "\", which code page 932 cannot hold";
  if (const size_t bytes = Cp932Length(text); bytes > kMemoMax)
    return "--memo is " + std::to_string(bytes) + " bytes in code page 932; at most " +
           std::to_string(kMemoMax) + " fit";
  memo = text;
  return {};
}

// The first port that no service of the profile has; none when all have one.
std::optional<uint16_t> PortWithoutService(const CDataTree& store, const std::vector<uint16_t>& ports) {
  for (uint16_t port : ports)
    if (!store.services.FindByNumber(port)) return port;
  return std::nullopt;
}

}  // namespace

int CmdNode(CliContext& ctx) {
  NodeChanges changes;
  for (const std::optional<std::string>& error :
       {ReadFlag(ctx, "--watch", changes.watch), ReadFlag(ctx, "--dhcp", changes.dhcp),
        ReadPorts(ctx, changes.ports), ReadMemo(ctx, changes.memo)})
    if (error) return RefuseValue(ctx, kCommand, *error);

  CDataTree store;
  CProfileFiles files(store, ctx.profileDirectory);
  if (!LoadProfile(ctx, files)) return kExitFileError;
  const std::string& address = ctx.operands[0];
  if (!store.nodes.FindByKey(address.c_str())) {
    std::fprintf(stderr, "hostwarden-cli node: the profile has no node at %s\n", address.c_str());
    return kExitNotStarted;
  }
  if (changes.ports)
    if (std::optional<uint16_t> port = PortWithoutService(store, *changes.ports))
      return RefuseValue(ctx, kCommand, "--items: port " + std::to_string(*port) +
                                            " is no service of the profile's service list (see: services)");

  if (changes.Any()) {
    // One locked edit: a reader of the store sees the node all old or all new.
    store.EditNode(address, [&changes](CItemNode& node) {
      if (changes.watch) node.watchEnabled = *changes.watch;
      if (changes.dhcp) node.dhcpAssigned = *changes.dhcp;
      if (changes.memo) node.memo = *changes.memo;
      if (changes.ports) {
        node.ResizeWatchItems(static_cast<int32_t>(changes.ports->size()));
        for (size_t i = 0; i < changes.ports->size(); ++i) node.watchItems[i].port = (*changes.ports)[i];
      }
    });
    if (!SaveProfile(ctx, files)) return kExitFileError;
  }
  PrintNodeLine(*store.nodes.FindByKey(address.c_str()), CVendorRegistry::Shared().WaitForTable());
  return kExitOk;
}

}  // namespace hw::cli
