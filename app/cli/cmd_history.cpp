// The history command: the event history's rows, oldest first, for one node or all.
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <unistd.h>

#include <cstdio>
#include <regex>

#include "commands.h"
#include "export/recordwriter.h"
#include "history/historydatabase.h"
#include "history/historywriter.h"
#include "net/addresstext.h"

namespace hw::cli {
namespace {

// --node as a query: a MAC (any case, ':' or '-', one or two digits a byte) or a dotted IPv4
// address.
bool NodeQuery(const std::string& node, HistoryQuery& query) {
  static const std::regex ip("((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
                             "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");
  if (std::optional<std::string> mac = CanonicalMac(node)) {
    query.mac = *mac;
    return true;
  }
  if (!std::regex_match(node, ip)) return false;
  query.address = node;
  return true;
}

}  // namespace

int CmdHistory(CliContext& ctx) {
  std::optional<ExportFormat> format = FormatOption(ctx, "history");
  if (!format) return kExitUsage;
  HistoryQuery query;
  if (ctx.options.Has("--node") && !NodeQuery(ctx.options.Value("--node"), query)) {
    std::fprintf(stderr, "hostwarden-cli history: --node wants an IPv4 address (10.77.0.5) or a MAC "
                         "(02:48:57:4C:00:05), not \"%s\"\n", ctx.options.Value("--node").c_str());
    return kExitUsage;
  }
  if (ctx.options.Has("--since")) {
    QDate day = QDate::fromString(QString::fromStdString(ctx.options.Value("--since")), "yyyy-MM-dd");
    if (!day.isValid()) {
      std::fprintf(stderr, "hostwarden-cli history: --since wants a date YYYY-MM-DD, not \"%s\"\n",
                   ctx.options.Value("--since").c_str());
      return kExitUsage;
    }
    query.sinceMs = day.startOfDay().toMSecsSinceEpoch();  // local midnight
  }
  CRecordWriter out(*format, {"time", "event", "ip", "mac", "detail"}, PrintText);
  const std::string path = HistoryPath(ctx.gds->programDirectory);
  // No history yet is an empty one; reading never creates the file.
  if (!QFileInfo::exists(QString::fromStdString(path))) return kExitOk;
  CHistoryDatabase db(path, 2000);
  std::vector<HistoryEvent> events;
  // WAL mode needs to write its -shm file beside the database even to read it.
  const std::string& dir = ctx.gds->programDirectory;
  const bool writable = ::access(dir.c_str(), W_OK) == 0;
  if (!writable)
    std::fprintf(stderr, "hostwarden-cli: history: %s cannot be written, so the history is read as "
                         "the file holds it; it may lag a watch or scan still writing it\n", dir.c_str());
  std::string error = writable ? db.Open() : db.OpenImmutable();
  if (error.empty()) error = db.Read(query, events);
  if (!error.empty()) {
    std::fprintf(stderr, "hostwarden-cli: the history could not be read: %s: %s\n", path.c_str(),
                 error.c_str());
    return kExitFileError;
  }
  for (const HistoryEvent& e : events)
    out.Write({TimeValue(e.timeMs / 1000), TextValue(std::string(KindName(e.kind))), TextValue(e.address),
               TextValue(e.mac), TextValue(e.detail)});
  return kExitOk;
}

}  // namespace hw::cli
