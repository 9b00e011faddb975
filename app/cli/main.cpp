// hostwarden-cli: the headless front end. It loads the program's settings and profile files
// and prints them one record per line, tab-separated, or runs engine operations.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "core/datadirectory.h"
#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "core/translation.h"
#include "core/uiqueue.h"
#include "core/version.h"
#include "model/profilelocation.h"
#include "net/interfaces.h"
#include "net/startup.h"

namespace {

using hw::cli::AllowedOption;

struct CommandEntry {
  const char* name;
  int (*run)(hw::cli::CliContext&);
  std::vector<AllowedOption> options;  // everything else on its command line is refused
  const char* summary;
  const char* operand = nullptr;  // the one argument the command takes after its options
  bool operandFirst = false;      // ... or before them, when it names what they change
};

const AllowedOption kFormat = {"--format", "tsv|csv|json"};

// The commands, in the order the usage lists them. A new command adds its line here.
const std::vector<CommandEntry> kCommands = {
    {"settings", hw::cli::CmdSettings, {}, "every key as SECTION/KEY=value"},
    {"interfaces", hw::cli::CmdInterfaces, {}, "the interface table; the selected one marked *"},
    {"nodes", hw::cli::CmdNodes, {kFormat}, "the profile's nodes in container order"},
    {"segments", hw::cli::CmdSegments, {kFormat}, "the profile's segments"},
    {"services", hw::cli::CmdServices, {kFormat}, "the profile's TCP services"},
    {"repair", hw::cli::CmdRepair, {}, "load the profile, write back what is sound, print counts"},
    {"scan", hw::cli::CmdScan, {{"--iface", "NAME"}, {"--save", ""}, kFormat},
     "run a network scan and its name query; --save writes the profile"},
    {"portscan", hw::cli::CmdPortScan, {}, "TCP port scan of the enabled services", "ADDRESS"},
    {"ping", hw::cli::CmdPing, {}, "four echo requests, the output as it comes", "ADDRESS"},
    {"wake", hw::cli::CmdWake, {{"--iface", "NAME"}, {"--port", "1..65535"}},
     "send a Wake-on-LAN magic packet", "MAC"},
    {"watch", hw::cli::CmdWatch,
     {{"--iface", "NAME"}, {"--cycles", "N"}, {"--save", ""}, {"--save-every", "SECONDS"}, {"--guard", ""},
      {"--metrics", "[ADDRESS:]PORT"}, kFormat},
     "watch mode: each change of state with its time, until N cycles or a signal; --guard runs "
     "the ARP guard alongside, --metrics serves Prometheus metrics"},
    {"guard", hw::cli::CmdGuard,
     {{"--iface", "NAME"}, {"--seconds", "N"}, kFormat, {"--save", ""}},
     "the ARP guard: each new node, move and alarm with its time, until N seconds or a signal"},
    {"node", hw::cli::CmdNode,
     {{"--watch", "on|off"}, {"--items", "PORT,..."}, {"--dhcp", "on|off"}, {"--memo", "TEXT"}},
     "print a node's line; with options, set them and save the profile", "ADDRESS", true},
    {"history", hw::cli::CmdHistory, {{"--node", "IP|MAC"}, {"--since", "YYYY-MM-DD"}, kFormat},
     "the event history of watch mode, scans and the ARP guard, oldest first"},
};

const std::vector<AllowedOption> kGlobalOptions = {{"--dir", "DIR"}, {"--help", ""}, {"--version", ""}};
const AllowedOption kHelp = {"--help", ""};

std::string CommandSynopsis(const CommandEntry& c) {
  std::string options = hw::cli::OptionSynopsis(c.options);
  std::string operand = c.operand ? std::string(" ") + c.operand : "";
  return std::string(c.name) + (c.operandFirst ? operand : "") + (options.empty() ? "" : " " + options) +
         (c.operandFirst ? "" : operand);
}

void PrintUsage(FILE* to) {
  std::fprintf(to, "usage: hostwarden-cli [--dir DIR] COMMAND [OPTIONS]\n       hostwarden-cli --help | --version\ncommands:\n");
  for (const CommandEntry& c : kCommands) {
    const std::string synopsis = CommandSynopsis(c);
    // A long synopsis puts its summary on a line of its own, in the summaries' column.
    if (synopsis.size() > 30)
      std::fprintf(to, "  %s\n  %-30s %s\n", synopsis.c_str(), "", c.summary);
    else
      std::fprintf(to, "  %-30s %s\n", synopsis.c_str(), c.summary);
  }
}

int UsageError(const std::string& error) {
  std::fprintf(stderr, "hostwarden-cli: %s\n", error.c_str());
  PrintUsage(stderr);
  return hw::cli::kExitUsage;
}

std::string CommandUsage(const CommandEntry& c) { return "usage: hostwarden-cli [--dir DIR] " + CommandSynopsis(c); }

int CommandUsageError(const CommandEntry& c, const std::string& error) {
  std::fprintf(stderr, "hostwarden-cli %s: %s\n%s\n", c.name, error.c_str(), CommandUsage(c).c_str());
  return hw::cli::kExitUsage;
}

// Why a directory given with --dir cannot be used, or empty when it can.
std::string DirectoryProblem(const std::string& dir) {
  struct stat st {};
  if (dir.empty()) return "no directory named";
  if (stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (access(dir.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// The start-up with an explicit directory: it is read and written as given, never swapped for
// the per-user directory the way the program's own directory is when it cannot be written.
int32_t InitialiseWithDirectory(hw::CGlobalDataStorage& gds, std::string dir) {
  // "DIR/" and "DIR" are one directory: a doubled slash would read as another and bring a note
  // that DIR could not be written.
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  gds.SetPaths(dir + "/hostwarden", dir);
  if (int32_t code = hw::DiscoverInterfaces(gds); code != hw::rc::Ok) return code;
  gds.LoadSettings();
  gds.SetLastResult(hw::rc::Ok, {});
  return hw::rc::Ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  hw::cli::ParsedOptions global;
  std::vector<std::string> rest;
  if (auto error = hw::cli::ParseOptions({argv + 1, argv + argc}, kGlobalOptions, global, &rest))
    return UsageError(*error);
  if (global.Has("--help")) {
    PrintUsage(stdout);
    return hw::cli::kExitOk;
  }
  if (global.Has("--version")) {
    std::printf("hostwarden-cli %s\n", hw::kVersion);
    return hw::cli::kExitOk;
  }
  if (rest.empty()) return UsageError("no command given");
  const CommandEntry* command = nullptr;
  for (const CommandEntry& c : kCommands)
    if (rest.front() == c.name) command = &c;
  if (!command) return UsageError("unknown command \"" + rest.front() + "\"");

  hw::cli::CliContext ctx;
  std::vector<AllowedOption> allowed = command->options;
  allowed.push_back(kHelp);
  std::vector<std::string> args(rest.begin() + 1, rest.end());
  if (command->operandFirst && !args.empty() && args.front().rfind("--", 0) != 0) {
    ctx.operands.push_back(args.front());
    args.erase(args.begin());
  }
  const bool operandLast = command->operand && !command->operandFirst;
  if (auto error = hw::cli::ParseOptions(args, allowed, ctx.options, operandLast ? &ctx.operands : nullptr))
    return CommandUsageError(*command, *error);
  if (command->operand && !ctx.options.Has("--help") && ctx.operands.size() != 1)
    return CommandUsageError(*command, ctx.operands.empty()
                                           ? std::string("missing ") + command->operand
                                           : "unexpected argument " + ctx.operands[1]);
  ctx.usage = CommandUsage(*command);
  if (ctx.options.Has("--help")) {
    std::printf("%s\n  %s\n", ctx.usage.c_str(), command->summary);
    return hw::cli::kExitOk;
  }

  std::string dir = global.Value("--dir");
  if (global.Has("--dir")) {
    if (std::string problem = DirectoryProblem(dir); !problem.empty()) {
      std::fprintf(stderr, "hostwarden-cli: --dir \"%s\": %s\n", dir.c_str(), problem.c_str());
      return hw::cli::kExitUsage;
    }
  }

  hw::CGlobalDataStorage gds;
  // The settings file is named after the desktop program, which shares the directory.
  std::string exeDir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath().toStdString();
  int32_t started = global.Has("--dir") ? InitialiseWithDirectory(gds, dir)
                                        : hw::InitialiseGlobalState(gds, exeDir + "/hostwarden");
  if (started != hw::rc::Ok) {
    hw::cli::PrintLogText("hostwarden-cli: interface discovery failed\n" + hw::ResultBoxText() +
                          "\n");
    return -1;
  }
  // The engine's messages follow the language; what goes to stdout does not.
  hw::InstallTranslations(app, hw::ReadLanguageChoice(hw::LanguageSettingsPath(gds)));
  hw::SetOutputSink(hw::cli::PrintLogText);
  ctx.gds = &gds;
  ctx.profileDirectory = hw::ProfileReadDirectory(gds);
  if (std::string note = hw::DataDirectoryNote(gds, ctx.profileDirectory); !note.empty())
    hw::PostOutputText(note);

  int code = command->run(ctx);
  hw::FlushPostedCalls();  // the log lines still queued
  return code;
}
