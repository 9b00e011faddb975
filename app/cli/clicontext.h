#pragma once
// What every command of the headless front end gets: its options and the program state.
#include <memory>
#include <string>
#include <vector>

#include "core/globaldata.h"
#include "export/recordwriter.h"
#include "options.h"

namespace hw {
class CProfileFiles;
class CHistoryWriter;
}

namespace hw::cli {

// The process exit codes every command shares.
enum ExitCode {
  kExitOk = 0,
  kExitFileError = 1,   // a settings or profile file could not be read or written
  kExitUsage = 2,       // unknown command or option, stray argument, bad value, unusable --dir
  kExitNotStarted = 3,  // the operation could not start
  kExitFailed = 4,      // the operation started and then failed
};

struct CliContext {
  ParsedOptions options;  // the command's own options, as its table entry allows them
  std::vector<std::string> operands;  // the operand, for a command that takes one
  std::string usage;  // the command's usage line, which a refused value is followed by
  CGlobalDataStorage* gds = nullptr;
  std::string profileDirectory;  // read from here; written to gds->programDirectory
};

// Refuses a value of the command's: the error, then the usage line, on stderr; kExitUsage.
int RefuseValue(const CliContext& ctx, const char* command, const std::string& error);

// Prints one line of fields separated by tabs, each escaped.
void PrintRow(const std::vector<std::string>& fields);

// Prints text on stdout as it comes (a record writer's sink).
void PrintText(const std::string& utf8);

// The table shape --format asks for (tsv when not given); none, after a message on stderr
// naming the shapes there are, for any other value.
std::optional<ExportFormat> FormatOption(const CliContext& ctx, const char* command);

// Prints what the window would say in a box, as "caption: text" on stderr.
void PrintMessage(const std::string& caption, const std::string& text);

// Prints output-log text on stderr, its CR LF line ends as LF.
void PrintLogText(const std::string& text);

// Loads the profile through files made for ctx.profileDirectory, and leaves them writing to the
// data directory.
// A profile file that exists but cannot be read is reported on stderr and nothing is loaded:
// writing back what was left would lose it.
bool LoadProfile(const CliContext& ctx, CProfileFiles& files);

// Selects the interface that --iface names, if given; false (with a message naming the
// interfaces there are) when none has that name.
bool SelectInterfaceOption(const CliContext& ctx);

// True when this process may capture frames; else one line on stderr names the capability the
// command lacks and the command that grants it.
bool CaptureAllowed(const std::string& command);

// Writes the three profile files; each one that fails is reported on stderr with its path and
// reason. True when all were written.
bool SaveProfile(const CliContext& ctx, CProfileFiles& files);

// The writer of the event history in the directory the profile is written to.
std::unique_ptr<CHistoryWriter> OpenHistory(const CliContext& ctx);

}  // namespace hw::cli
