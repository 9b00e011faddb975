// hostwarden-cli: the headless front end. It loads the program's settings and profile files
// and prints them one record per line, tab-separated, or runs engine operations.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "commands.h"
#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "net/startup.h"

namespace {

using Command = int (*)(hw::cli::CliContext&);

const std::map<std::string, Command> kCommands = {
    {"settings", hw::cli::CmdSettings},
    {"nodes", hw::cli::CmdNodes},
    {"segments", hw::cli::CmdSegments},
    {"services", hw::cli::CmdServices},
    {"repair", hw::cli::CmdRepair},
    {"interfaces", hw::cli::CmdInterfaces},
    {"scan", hw::cli::CmdScan},
    {"portscan", hw::cli::CmdPortScan},
    {"ping", hw::cli::CmdPing},
    {"wake", hw::cli::CmdWake},
};

int Usage() {
  std::fprintf(stderr, "usage: hostwarden-cli [--dir DIR] COMMAND [ARGS]\ncommands:");
  for (const auto& [name, fn] : kCommands) std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dir = hw::cli::TakeOption(args, "--dir");
  if (args.empty()) return Usage();
  auto it = kCommands.find(args.front());
  if (it == kCommands.end()) return Usage();
  args.erase(args.begin());

  hw::CGlobalDataStorage gds;
  // The settings file is named after the desktop program, which shares the directory.
  std::string exeDir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath().toStdString();
  std::string programDir = dir.empty() ? exeDir : dir;
  if (hw::InitialiseGlobalState(gds, programDir + "/hostwarden") != hw::rc::Ok) {
    std::string box = hw::ResultBoxText();
    for (size_t p; (p = box.find("\r\n")) != std::string::npos;) box.replace(p, 2, "\n");
    std::fprintf(stderr, "hostwarden-cli: interface discovery failed\n%s\n", box.c_str());
    return -1;
  }
  hw::SetOutputSink([](const std::string& text) {
    std::string line = text;
    for (size_t p; (p = line.find("\r\n")) != std::string::npos;) line.replace(p, 2, "\n");
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  });

  hw::cli::CliContext ctx{args, &gds};
  int code = it->second(ctx);
  QCoreApplication::sendPostedEvents();  // flush queued log lines
  return code;
}
