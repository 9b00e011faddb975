// Node-status answers from the network: parse, then name each entry as the handler does.
#include <cstdint>
#include <cstdlib>

#include "core/cp932.h"
#include "discovery/nodestatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const hw::NameEntry& entry : hw::ParseNodeStatusAnswer(data, size)) {
    const std::string name = hw::EntryName(entry);
    // A name is at most 15 bytes, has no blank or NUL and never ends in half a character.
    const std::string bytes = hw::Utf8ToCp932(name);
    if (bytes.size() > 15 || bytes.find_first_of(std::string(" \0", 2)) != std::string::npos ||
        hw::Cp932PrefixLength(bytes, bytes.size()) != bytes.size())
      std::abort();
    hw::PrintableLine(name);
  }
  return 0;
}
