// What the node dialog shows of availability: no share for a node never watched, no credit for
// the time before watch mode saw the node, and every outage on the 24-hour bar.
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

#include "history/historywriter.h"
#include "ui/commands.h"
#include "ui/historyview.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "uifixture.h"

namespace hw {
namespace {

using namespace ui;
using Kind = HistoryEvent::Kind;
constexpr int64_t kMinute = 60 * 1000, kHour = 60 * kMinute;
const QColor kRed = CAvailabilityBar::Color(Availability::Down);

int RedColumns(CAvailabilityBar* bar) {
  const QImage image = bar->grab().toImage();
  int red = 0;
  for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, image.height() / 2) == kRed;
  return red;
}

struct Shown {
  std::vector<QString> shares, tips;
  bool noteShown = false;
  int redColumns = 0;
};

class AvailabilityDialogTest : public test::FrameTest {
 protected:
  void Record(int64_t t, Kind kind, const std::string& ip = "", const std::string& mac = "") {
    frame->History().Record({t, kind, ip, mac, ""});
  }
  // Opens the node's dialog and reads its availability once the history has come in.
  Shown Open(const std::string& ip) {
    std::vector<std::string> listed = ListedAddresses();
    const auto row = int(std::find(listed.begin(), listed.end(), ip) - listed.begin());
    EXPECT_LT(row, int(listed.size())) << ip;
    frame->NodeList()->setCurrentIndex(frame->NodeList()->model()->index(row, 0));
    Shown shown;
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<CNodeDetailDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* view = dialog->findChild<CAvailabilityView*>("availability");
      ASSERT_NE(view, nullptr);
      EXPECT_TRUE(test::PumpUntil([&] { return view->ShareText(0) != "…"; })) << "the history was not read";
      for (int i = 0; i < 3; ++i) {
        shown.shares.push_back(view->ShareText(i));
        shown.tips.push_back(view->ShareToolTip(i));
      }
      shown.noteShown = !view->Note()->isHidden();
      shown.redColumns = RedColumns(view->Bar());
      dialog->reject();
    });
    frame->RunCommand(cmd::NodeDetail);
    return shown;
  }
};

TEST_F(AvailabilityDialogTest, ScanOnlyNodeShowsNoShareAndAWatchedNodeItsOutage) {
  OpenFrame();
  const std::string alpha = "00:11:22:33:44:01", bravo = "00:11:22:33:44:02";
  const int64_t now = NowMs();
  // Both found by a scan three hours ago; watch mode ran from two hours to half an hour ago and
  // watched only the first, which was down for two and a half minutes an hour ago.
  Record(now - 3 * kHour, Kind::New, "192.168.1.10", alpha);
  Record(now - 3 * kHour, Kind::New, "192.168.1.20", bravo);
  Record(now - 3 * kHour + 1000, Kind::ScanFinished);
  Record(now - 2 * kHour, Kind::WatchStarted);
  Record(now - 2 * kHour + 5000, Kind::Up, "192.168.1.10", alpha);
  Record(now - kHour, Kind::Down, "192.168.1.10", alpha);
  Record(now - kHour + 5 * kMinute / 2, Kind::Up, "192.168.1.10", alpha);
  Record(now - kHour / 2, Kind::WatchStopped);

  Shown watched = Open("192.168.1.10");
  const double watchedMs = 1.5 * kHour - 5000;
  const QString share = QString::number((watchedMs - 2.5 * kMinute) / watchedMs * 100, 'f', 1) + "%";
  EXPECT_EQ(watched.shares, (std::vector<QString>{share, share, share}));
  EXPECT_FALSE(watched.noteShown);
  EXPECT_GE(watched.redColumns, 1) << "the outage is not on the bar";

  Shown scanned = Open("192.168.1.20");
  EXPECT_EQ(scanned.shares, (std::vector<QString>{"-", "-", "-"}));
  for (const QString& tip : scanned.tips) EXPECT_FALSE(tip.isEmpty());
  EXPECT_TRUE(scanned.noteShown);
  EXPECT_EQ(scanned.redColumns, 0);
}

// An outage far shorter than one column of the bar, placed inside a column, still paints it red
// between the up time around it.
TEST(AvailabilityBarColumns, AnOutageShorterThanAColumnPaintsItsColumn) {
  CAvailabilityBar bar(nullptr);
  bar.resize(202, 14);  // 201 columns inside the frame
  const int64_t day = 24 * kHour;
  const double column = double(day) / 201;
  for (int target : {1, 100, 199}) {
    const auto down = int64_t(target * column + column / 4);
    bar.SetTimeline({{0, down, Availability::Up},
                     {down, down + 5 * kMinute / 2, Availability::Down},
                     {down + 5 * kMinute / 2, day, Availability::Up}},
                    0, day);
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(target, image.height() / 2), kRed) << target;
    EXPECT_EQ(RedColumns(&bar), 1) << target;
  }
}

}  // namespace
}  // namespace hw
