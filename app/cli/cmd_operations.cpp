// The node operations headless: port scan, ping and Wake-on-LAN of one address.
#include <QEventLoop>
#include <cstdio>

#include "commands.h"
#include "core/cp932.h"
#include "core/result.h"
#include "core/translation.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "net/addresstext.h"
#include "net/threadmanager.h"
#include "operations/ping.h"
#include "operations/portscan.h"
#include "operations/wakeonlan.h"

namespace hw::cli {
namespace {

// The program state every operation needs: threads and the loop that waits for the end.
struct OperationRun {
  CThreadManager threads;
  QEventLoop loop;
};

}  // namespace

int CmdPortScan(CliContext& ctx) {
  CDataTree store;
  CProfileFiles files(store, ctx.profileDirectory);
  if (!LoadProfile(ctx, files)) return kExitFileError;
  OperationRun run;
  CPortScan scan(store, run.threads);
  PortScanEnd end = PortScanEnd::Finished;
  QObject::connect(&scan, &CPortScan::Refused, [](const PortScanRefusal& refusal) {
    if (!refusal.text.empty()) PrintMessage({}, refusal.text);
  });
  QObject::connect(&scan, &CPortScan::RowFound, [](const PortScanRow& row) {
    std::string line = TsvField(std::to_string(row.port)) + '\t' +
                       TsvField(Cp932ToUtf8(row.serviceName)) + '\t' +
                       TsvField(Cp932ToUtf8(row.descriptionSource)) + '\t' + EscapedReceived(row.received) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  });
  QObject::connect(&scan, &CPortScan::Finished, [&](PortScanEnd e) {
    if (e == PortScanEnd::Stopped)
      PrintMessage(Tr("CmdOperations", "ポートスキャン").toStdString(),
                   Tr("CmdOperations", "処理を中断しました。").toStdString());
    end = e;
    run.loop.quit();
  });
  if (scan.StartPortScanCommand(ctx.operands[0]) != 0) return kExitNotStarted;
  run.loop.exec();
  if (end == PortScanEnd::Unresolved)
    std::fprintf(stderr, "hostwarden-cli: portscan: the name does not resolve: %s\n",
                 ctx.gds->GetLastResult().detail.c_str());
  return end == PortScanEnd::Finished ? kExitOk : kExitFailed;
}

int CmdPing(CliContext& ctx) {
  OperationRun run;
  CPing ping(run.threads);
  QObject::connect(&ping, &CPing::OutputAppended, [](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  });
  int32_t result = 0;
  QObject::connect(&ping, &CPing::Finished, [&](int32_t r) {
    result = r;
    run.loop.quit();
  });
  if (int32_t started = ping.StartPing(ctx.operands[0]); started != 0) {
    std::fprintf(stderr, "hostwarden-cli: %s\n", ResultText(started).c_str());
    return kExitNotStarted;
  }
  run.loop.exec();
  if (result != 0) {
    std::fprintf(stderr, "hostwarden-cli: %s\n", ResultText(result).c_str());
    return kExitFailed;
  }
  // iputils' ping exits 1 when no echo came back, 2 on any other failure (a name that does not
  // resolve among them); its own output says why.
  const std::optional<int> status = ping.ProgramStatus();
  if (status == 0) return kExitOk;
  if (status == 1)
    std::fprintf(stderr, "hostwarden-cli: ping: no reply from %s\n", ctx.operands[0].c_str());
  else if (status)
    std::fprintf(stderr, "hostwarden-cli: ping: ping ended with exit status %d\n", *status);
  else
    std::fprintf(stderr, "hostwarden-cli: ping: the ping program could not be waited for\n");
  return kExitFailed;
}

int CmdWake(CliContext& ctx) {
  const std::optional<std::string> canonical = CanonicalMac(ctx.operands[0]);
  if (!canonical) {
    std::fprintf(stderr, "hostwarden-cli wake: MAC wants six hexadecimal bytes separated by ':' or '-'\n");
    return kExitUsage;
  }
  const std::string& mac = *canonical;
  std::string error;
  std::optional<long> port = ctx.options.Number("--port", 1, 65535, ctx.gds->GetSettings().wolPort, error);
  if (!port) {
    std::fprintf(stderr, "hostwarden-cli wake: %s\n", error.c_str());
    return kExitUsage;
  }
  if (!SelectInterfaceOption(ctx)) return kExitUsage;
  std::string iface;
  if (std::optional<InterfacePair> pair = ctx.gds->SelectedPair()) iface = pair->adapterName;
  if (SendMagicPacket(mac, static_cast<uint16_t>(*port), iface) != 0) {
    std::fprintf(stderr, "hostwarden-cli: %s\n", ctx.gds->GetLastResult().detail.c_str());
    return kExitFailed;
  }
  MagicPacket packet = BuildMagicPacket(mac);
  std::string hex;
  for (uint8_t b : packet) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", b);
    hex += two;
  }
  PrintRow({"sent", iface, kWakeBroadcast + (":" + std::to_string(*port)), std::to_string(packet.size()), hex});
  return kExitOk;
}

}  // namespace hw::cli
