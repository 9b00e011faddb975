#pragma once
#include "clicontext.h"

namespace hw::cli {

// Each command returns the process exit code.
int CmdSettings(CliContext& ctx);

}  // namespace hw::cli
