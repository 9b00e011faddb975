// The start-up notice of a program without CAP_NET_RAW: one box naming the capability and the
// command that grants it, and none when the capability is there.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "net/capability.h"
#include "ui/capturenotice.h"
#include "uifixture.h"

namespace hw::test {
namespace {

// Raises or clears CAP_NET_RAW in this thread's effective set (the set the check reads);
// false when raising it is not permitted (an ordinary user's test run).
bool SetNetRawEffective(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  auto& word = data[CAP_TO_INDEX(CAP_NET_RAW)];
  if (on && !(word.permitted & CAP_TO_MASK(CAP_NET_RAW))) return false;
  word.effective = on ? word.effective | CAP_TO_MASK(CAP_NET_RAW) : word.effective & ~CAP_TO_MASK(CAP_NET_RAW);
  return syscall(SYS_capset, &header, data) == 0;
}

class CaptureNoticeTest : public FrameTest {
 protected:
  void TearDown() override {
    SetNetRawEffective(true);
    FrameTest::TearDown();
  }
};

TEST_F(CaptureNoticeTest, WithoutTheCapabilityOneBoxNamesItAndTheCommand) {
  OpenFrame();
  ASSERT_TRUE(SetNetRawEffective(false));
  ASSERT_FALSE(CanCaptureFrames());
  EXPECT_TRUE(ui::NoticeMissingCapture(frame.get()));
  ASSERT_EQ(messages.Shown().size(), 1u);
  const ui::MessageRequest& box = messages.Shown()[0];
  EXPECT_EQ(box.parent, frame.get());
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  EXPECT_NE(box.text.find("CAP_NET_RAW"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("\nsudo setcap cap_net_raw,cap_net_admin+ep " + OwnExecutable() + "\n"),
            std::string::npos) << box.text;
  // The window is still whole: its dialogs open and the profile is listed.
  EXPECT_EQ(ListedAddresses().size(), SampleNodes().size());
}

TEST_F(CaptureNoticeTest, WithTheCapabilityNothingIsShown) {
  if (!SetNetRawEffective(true)) GTEST_SKIP() << "CAP_NET_RAW is not permitted to this test run";
  OpenFrame();
  EXPECT_TRUE(CanCaptureFrames());
  EXPECT_FALSE(ui::NoticeMissingCapture(frame.get()));
  EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
}  // namespace hw::test
