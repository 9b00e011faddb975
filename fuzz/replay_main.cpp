// Replays every file of a corpus folder through the fuzz entry point, and then a few thousand
// deterministic mutations of each, so the ordinary test run exercises the parser under the
// sanitizers without a fuzzing engine.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  std::mt19937 rng(12345);
  size_t runs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    ++runs;
    for (int i = 0; i < 2000; ++i) {
      std::vector<uint8_t> m = seed;
      int edits = 1 + rng() % 4;
      for (int e = 0; e < edits; ++e) {
        switch (rng() % 3) {
          case 0: if (!m.empty()) m[rng() % m.size()] = static_cast<uint8_t>(rng()); break;
          case 1: if (!m.empty()) m.resize(rng() % m.size()); break;
          default: m.insert(m.begin() + (m.empty() ? 0 : rng() % m.size()), static_cast<uint8_t>(rng())); break;
        }
      }
      LLVMFuzzerTestOneInput(m.data(), m.size());
      ++runs;
    }
  }
  std::printf("%zu passed, 0 failed\n", runs);
  return runs ? 0 : 1;
}
