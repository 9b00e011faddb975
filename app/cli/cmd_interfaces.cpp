#include <string>

#include "commands.h"
#include "net/addresstext.h"

namespace hw::cli {

// One line per interface pair; the selected pair's index carries a leading '*'.
int CmdInterfaces(CliContext& ctx) {
  const CGlobalDataStorage& gds = *ctx.gds;
  int selected = gds.SelectedIndex();
  for (size_t i = 0; i < gds.pairs.size(); ++i) {
    const InterfacePair& p = gds.pairs[i];
    std::string index = (static_cast<int>(i) == selected ? "*" : "") + std::to_string(i);
    PrintRow({index, p.adapterName, p.deviceName, p.description, p.deviceAddress,
              p.deviceNetmask, MacToText(p.mac.data())});
  }
  return 0;
}

}  // namespace hw::cli
