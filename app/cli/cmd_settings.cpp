#include <cstdio>

#include "commands.h"

namespace hw::cli {

int CmdSettings(CliContext& ctx) {
  std::string listing = SettingsListing(ctx.gds->GetSettings());
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  return 0;
}

}  // namespace hw::cli
