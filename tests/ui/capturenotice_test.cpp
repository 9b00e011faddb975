// The start-up notice when the capture helper lacks CAP_NET_RAW: one box naming the helper,
// the capability and the command that grants it, and none when the helper holds it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "net/capability.h"
#include "ui/capturenotice.h"
#include "uifixture.h"

namespace hw::test {
namespace {

constexpr const char* kWithoutVar = "HW_TEST_WITHOUT_NET_RAW";

// Runs one test of this binary again in a child whose bounding set lacks CAP_NET_RAW, so that
// not even a helper started by root can hold it; the child's output when it did not pass. A
// child that hangs is killed after two minutes (it takes under a second), so the test fails.
std::string RunWithoutNetRaw(const std::string& test) {
  char self[4096] = "";
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "no /proc/self/exe";
  std::string command = std::string(kWithoutVar) +
                        "=1 timeout -s KILL 120 capsh --drop=cap_net_raw -- -c 'exec \"$0\" " +
                        "--gtest_filter=" + test + "' " + self + " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return "capsh could not be started";
  std::string text;
  char buf[512];
  while (fgets(buf, sizeof buf, out)) text += buf;
  int status = pclose(out);
  bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                text.find("[  PASSED  ] 1 test.") != std::string::npos;
  return passed ? std::string() : text;
}

using CaptureNoticeTest = FrameTest;

TEST_F(CaptureNoticeTest, WithoutTheCapabilityOneBoxNamesItAndTheCommand) {
  if (getuid() == 0 && !std::getenv(kWithoutVar)) {
    EXPECT_EQ(RunWithoutNetRaw("CaptureNoticeTest.WithoutTheCapabilityOneBoxNamesItAndTheCommand"), "");
    return;
  }
  OpenFrame();
  ASSERT_FALSE(CanCaptureFrames());
  EXPECT_TRUE(ui::NoticeMissingCapture(frame.get()));
  ASSERT_EQ(messages.Shown().size(), 1u);
  const ui::MessageRequest& box = messages.Shown()[0];
  EXPECT_EQ(box.parent, frame.get());
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  EXPECT_NE(box.text.find("hostwarden-capture"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("CAP_NET_RAW"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("\nsudo setcap cap_net_raw+ep " + CaptureHelperPath() + "\n"),
            std::string::npos) << box.text;
  // The window is still whole: its dialogs open and the profile is listed.
  EXPECT_EQ(ListedAddresses().size(), SampleNodes().size());
}

TEST_F(CaptureNoticeTest, WithTheCapabilityNothingIsShown) {
  if (!CanCaptureFrames()) GTEST_SKIP() << "the capture helper holds no CAP_NET_RAW in this test run";
  OpenFrame();
  EXPECT_FALSE(ui::NoticeMissingCapture(frame.get()));
  EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
}  // namespace hw::test
