// Multicast DNS answers from the network: read their reverse records as the receiver does.
#include <cstdint>
#include <cstdlib>

#include "discovery/mdnsmessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const hw::ReverseRecord& record : hw::ParseReverseAnswer(data, size)) {
    // The address names a question we could have asked; the name is one line of at most 253
    // characters with no empty label.
    if (hw::BuildReverseQueries({record.address}).size() != 1 || record.name.empty() ||
        record.name.size() > 253 || record.name.front() == '.' || record.name.back() == '.' ||
        record.name.find("..") != std::string::npos)
      std::abort();
    for (unsigned char c : record.name)
      if (c < 0x20 || c == 0x7F) std::abort();
  }
  return 0;
}
