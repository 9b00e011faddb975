// Node-status answers from the network: parse, then name each entry as the handler does.
#include <cstdint>
#include <cstdlib>

#include "core/cp932.h"
#include "discovery/nodestatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const hw::NameEntry& entry : hw::ParseNodeStatusAnswer(data, size)) {
    std::string name = hw::EntryName(entry);
    // A name is at most 15 bytes, has no blank or NUL and never ends in half a character.
    if (name.size() > 15 || name.find_first_of(std::string(" \0", 2)) != std::string::npos ||
        hw::Cp932PrefixLength(name, name.size()) != name.size())
      std::abort();
    hw::Cp932ToUtf8(name);
  }
  return 0;
}
