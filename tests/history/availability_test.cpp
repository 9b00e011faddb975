#include "history/availability.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

using Kind = HistoryEvent::Kind;
using A = Availability;

HistoryEvent At(int64_t t, Kind kind) { return {t, kind, "10.77.0.5", "02:48:57:4C:00:05", ""}; }

TEST(Availability, TimelineAndShareOfAWatchedNode) {
  struct Case {
    const char* what;
    std::vector<HistoryEvent> events;
    int64_t from, to;
    std::vector<AvailabilitySpan> timeline;
    std::optional<double> share;
  } cases[] = {
      {"no rows: not watched", {}, 0, 100, {{0, 100, A::NotWatched}}, std::nullopt},
      {"watched from 20, up, down at 70",
       {At(10, Kind::WatchStarted), At(20, Kind::Up), At(70, Kind::Down)}, 0, 100,
       {{0, 10, A::NotWatched}, {10, 20, A::NotWatched}, {20, 70, A::Up}, {70, 100, A::Down}}, 50.0 / 80},
      {"a state from before the window holds at its start",
       {At(-50, Kind::Up), At(40, Kind::ServiceStopped), At(60, Kind::ServiceAnswering)}, 0, 100,
       {{0, 40, A::Up}, {40, 60, A::ServiceStopped}, {60, 100, A::Up}}, 1.0},
      {"a stop greys the rest; a scan's row changes nothing",
       {At(0, Kind::Up), At(25, Kind::Down), At(50, Kind::WatchStopped), At(60, Kind::ScanFinished)}, 0, 100,
       {{0, 25, A::Up}, {25, 50, A::Down}, {50, 100, A::NotWatched}}, 0.5},
      {"rows after the window's end are cut off", {At(0, Kind::Down), At(150, Kind::Up)}, 0, 100,
       {{0, 100, A::Down}}, 0.0},
      {"a scan's new node and a move are no watch: never watched",
       {At(5, Kind::New), At(10, Kind::ScanFinished), At(20, Kind::WatchStarted), At(30, Kind::Moved),
        At(90, Kind::WatchStopped)},
       0, 100, {{0, 100, A::NotWatched}}, std::nullopt},
      {"from a scan to the watch's first reply counts neither way",
       {At(0, Kind::New), At(40, Kind::WatchStarted), At(45, Kind::Up)}, 0, 100,
       {{0, 45, A::NotWatched}, {45, 100, A::Up}}, 1.0},
      {"gaps between two watches, and a short outage in the second",
       {At(0, Kind::WatchStarted), At(1, Kind::Up), At(20, Kind::WatchStopped), At(50, Kind::WatchStarted),
        At(51, Kind::Up), At(60, Kind::Down), At(62, Kind::Up), At(80, Kind::WatchStopped)},
       0, 100,
       {{0, 1, A::NotWatched}, {1, 20, A::Up}, {20, 51, A::NotWatched}, {51, 60, A::Up}, {60, 62, A::Down},
        {62, 80, A::Up}, {80, 100, A::NotWatched}},
       (19.0 + 9 + 18) / (19.0 + 29)},
  };
  for (const Case& c : cases) {
    std::vector<AvailabilitySpan> timeline = AvailabilityTimeline(c.events, c.from, c.to);
    // Spans of one state next to each other are one span.
    std::vector<AvailabilitySpan> expected;
    for (const AvailabilitySpan& span : c.timeline)
      if (!expected.empty() && expected.back().state == span.state) expected.back().to = span.to;
      else expected.push_back(span);
    EXPECT_EQ(timeline, expected) << c.what;
    std::optional<double> share = UpShare(timeline, c.from, c.to);
    ASSERT_EQ(share.has_value(), c.share.has_value()) << c.what;
    if (share) {
      EXPECT_DOUBLE_EQ(*share, *c.share) << c.what;
    }
  }
}

TEST(Availability, ShareOfAShorterWindowCountsOnlyItsPart) {
  std::vector<AvailabilitySpan> timeline =
      AvailabilityTimeline({At(0, Kind::Up), At(900, Kind::Down)}, 0, 1000);
  EXPECT_DOUBLE_EQ(*UpShare(timeline, 0, 1000), 0.9);
  EXPECT_DOUBLE_EQ(*UpShare(timeline, 800, 1000), 0.5);
  EXPECT_DOUBLE_EQ(*UpShare(timeline, 950, 1000), 0.0);
}

}  // namespace
}  // namespace hw
