#pragma once
#include "changeprinter.h"
#include "clicontext.h"

namespace hw {
class CItemNode;
class CVendorTable;
struct GuardEvent;
}  // namespace hw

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
int CmdGuard(CliContext& ctx);
int CmdNode(CliContext& ctx);
int CmdHistory(CliContext& ctx);

// What guard prints (and watch --guard): an alarm's columns besides watch's, and each event's
// line.
std::vector<ExtraColumn> AlarmColumns();
void PrintGuardEvent(CChangePrinter& changes, const GuardEvent& e);

// The tab-separated node line that nodes prints, for the commands that show a node.
void PrintNodeLine(const CItemNode& node, const CVendorTable& vendors);

}  // namespace hw::cli
