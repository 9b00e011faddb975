// hostwarden-capture: the one program of the package that holds a capability (CAP_NET_RAW).
// The desktop program and hostwarden-cli start it for each capture; it opens the interface,
// drops the capability and relays ARP and ICMPv6 frames over the descriptors it was given.
#include <net/if.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "capturehelper/helperprotocol.h"
#include "capturehelper/privileges.h"
#include "capturehelper/relay.h"

namespace {

int Usage() {
  std::fputs("usage: hostwarden-capture --check\n"
             "       hostwarden-capture --device NAME   (started by hostwarden, with its sockets as"
             " descriptors 3 and 4)\n",
             stderr);
  return hw::helper::kExitUsage;
}

bool ValidDeviceName(const char* name) {
  size_t n = std::strlen(name);
  return n > 0 && n < IFNAMSIZ && std::strchr(name, '/') == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hw::helper;
  if (argc == 2 && std::strcmp(argv[1], "--check") == 0)
    return HoldsNetRaw() ? kExitOk : kExitNoCapability;
  if (argc == 3 && std::strcmp(argv[1], "--device") == 0 && ValidDeviceName(argv[2]))
    return RunRelay(argv[2]);
  return Usage();
}
