#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/cp932.h"

namespace hw {
namespace {

// Every thread converts with a converter of its own; the results never mix.
TEST(Cp932, ConvertsOnManyThreadsAtOnce) {
  const std::string japanese = Utf8ToCp932("経理部のプリンター") + "\xED\x40";  // and a duplicate code
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        std::string text = japanese + std::to_string(t * 10000 + i);
        if (Utf8ToCp932(Cp932ToText(text)) != text) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace hw
