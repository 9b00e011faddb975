#pragma once
#include "clicontext.h"

namespace hw::cli {

// Each command returns the process exit code (ExitCode).
int CmdSettings(CliContext& ctx);
int CmdNodes(CliContext& ctx);
int CmdSegments(CliContext& ctx);
int CmdServices(CliContext& ctx);
int CmdRepair(CliContext& ctx);
int CmdInterfaces(CliContext& ctx);
int CmdScan(CliContext& ctx);
int CmdPortScan(CliContext& ctx);
int CmdPing(CliContext& ctx);
int CmdWake(CliContext& ctx);
int CmdWatch(CliContext& ctx);
int CmdHistory(CliContext& ctx);

}  // namespace hw::cli
