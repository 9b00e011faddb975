// Profile files from outside: the first byte picks the file kind (node, segment, service), the
// rest is the file. Whatever the reader keeps must write back and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/profilereader.h"
#include "model/profilewriter.h"

namespace {

template <class T>
std::vector<T*> Pointers(const hw::ParsedFile<T>& file) {
  std::vector<T*> out;
  for (const auto& r : file.records) out.push_back(r.get());
  return out;
}

template <class Parse, class Encode>
void RoundTrip(std::string_view bytes, Parse parse, Encode encode) {
  auto first = parse(bytes);
  std::string written = encode(Pointers(first));
  auto again = parse(written);
  if (again.damaged || again.records.size() != first.records.size() ||
      encode(Pointers(again)) != written)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: RoundTrip(file, hw::ParseNodeFile, hw::EncodeNodeFile); break;
    case 1: RoundTrip(file, hw::ParseSegmentFile, hw::EncodeSegmentFile); break;
    default: RoundTrip(file, hw::ParseServiceFile, hw::EncodeServiceFile); break;
  }
  return 0;
}
