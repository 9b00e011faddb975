#include "clicontext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/result.h"
#include "history/historywriter.h"
#include "model/profilefiles.h"
#include "net/capability.h"

namespace hw::cli {

int RefuseValue(const CliContext& ctx, const char* command, const std::string& error) {
  std::fprintf(stderr, "hostwarden-cli %s: %s\n%s\n", command, error.c_str(), ctx.usage.c_str());
  return kExitUsage;
}

void PrintRow(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    line += TsvField(fields[i]);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void PrintText(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

std::optional<ExportFormat> FormatOption(const CliContext& ctx, const char* command) {
  const std::string name = ctx.options.Value("--format", "tsv");
  std::optional<ExportFormat> format = ExportFormatNamed(name);
  if (!format)
    std::fprintf(stderr, "hostwarden-cli %s: --format must be tsv, csv or json (not \"%s\")\n",
                 command, name.c_str());
  return format;
}

void PrintMessage(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
}

void PrintLogText(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') lines += text[i];
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
}

bool LoadProfile(const CliContext& ctx, CProfileFiles& files) {
  bool readable = true;
  for (const std::string& path : {files.NodeFilePath(), files.SegmentFilePath(), files.ServiceFilePath()}) {
    if (FILE* f = std::fopen(path.c_str(), "rbe")) {
      std::fclose(f);
    } else if (errno != ENOENT) {
      std::fprintf(stderr, "hostwarden-cli: the profile could not be read: %s: %s\n", path.c_str(),
                   std::strerror(errno));
      readable = false;
    }
  }
  if (readable) files.LoadAll();
  files.SetDirectory(ctx.gds->programDirectory);
  return readable;
}

bool SaveProfile(const CliContext& ctx, CProfileFiles& files) {
  bool saved = true;
  for (int32_t (CProfileFiles::*save)() :
       {&CProfileFiles::SaveNodes, &CProfileFiles::SaveSegments, &CProfileFiles::SaveServices}) {
    if ((files.*save)() == rc::Ok) continue;
    std::fprintf(stderr, "hostwarden-cli: the profile could not be written: %s\n",
                 ctx.gds->GetLastResult().detail.c_str());
    saved = false;
  }
  return saved;
}

bool SelectInterfaceOption(const CliContext& ctx) {
  if (!ctx.options.Has("--iface")) return true;
  const std::string name = ctx.options.Value("--iface");
  CGlobalDataStorage& gds = *ctx.gds;
  std::string names;
  for (size_t i = 0; i < gds.pairs.size(); ++i) {
    if (gds.pairs[i].adapterName == name || gds.pairs[i].deviceName == name) {
      gds.SelectPair(static_cast<int>(i));
      return true;
    }
    names += (names.empty() ? "" : ", ") + gds.pairs[i].adapterName;
  }
  std::fprintf(stderr, "hostwarden-cli: no interface named \"%s\"; the interfaces are: %s\n",
               name.c_str(), names.empty() ? "none" : names.c_str());
  return false;
}

std::unique_ptr<CHistoryWriter> OpenHistory(const CliContext& ctx) {
  return std::make_unique<CHistoryWriter>(HistoryPath(ctx.gds->programDirectory),
                                          ctx.gds->GetSettings().historyRetentionDays);
}

bool CaptureAllowed(const std::string& command) {
  if (CanCaptureFrames()) return true;
  std::fprintf(stderr,
               "hostwarden-cli: %s needs the capture helper to hold CAP_NET_RAW, which it lacks; "
               "grant it with: %s\n",
               command.c_str(), GrantCaptureCommand().c_str());
  return false;
}

}  // namespace hw::cli
