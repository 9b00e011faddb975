// The tests, or (with --write-history PATH) a child that records events until it is killed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "history/historywriter.h"
#include "support/qtapp.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-history") == 0) {
    hw::test::App();
    hw::CHistoryWriter writer(argv[2], 365);
    // Each event's detail is its sequence number, so that a hole or a torn batch shows.
    for (long i = 0;; ++i) {
      writer.Record({hw::NowMs(), hw::HistoryEvent::Kind::Up, "10.77.0.5", "02:48:57:4c:00:05",
                     std::to_string(i)});
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
