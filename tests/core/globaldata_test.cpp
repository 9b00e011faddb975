#include "core/globaldata.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/instancelock.h"

namespace hw {
namespace {

TEST(Selection, RestoreByExactAdapterName) {
  CGlobalDataStorage gds;
  gds.pairs = {{.adapterName = "eth0"}, {.adapterName = "eth1"}};
  gds.SelectPair(0);
  gds.RestoreSelection("eth1");
  EXPECT_EQ(gds.SelectedIndex(), 1);
  gds.RestoreSelection("");
  EXPECT_EQ(gds.SelectedIndex(), 1);
  gds.RestoreSelection("ETH1");
  EXPECT_EQ(gds.SelectedIndex(), 0);
}

TEST(Selection, EmptyTableHasNoSelection) {
  CGlobalDataStorage gds;
  gds.SelectPair(0);
  EXPECT_FALSE(gds.SelectedPair());
}

// The lock is the user's own: in a runtime directory only the user can reach, else in the
// per-user data directory; never in a shared one such as /tmp, where another user could hold it.
TEST(InstanceLock, LivesInTheUsersRuntimeDirectoryElseInTheDataDirectory) {
  QTemporaryDir home, privateRuntime, sharedRuntime;
  ASSERT_EQ(chmod(privateRuntime.path().toUtf8().constData(), 0700), 0);
  ASSERT_EQ(chmod(sharedRuntime.path().toUtf8().constData(), 01777), 0);
  const std::string data = home.path().toStdString() + "/hostwarden";
  const std::string own = privateRuntime.path().toStdString();
  const std::string shared = sharedRuntime.path().toStdString();
  struct Case {
    const char* what;
    const char* runtime;  // XDG_RUNTIME_DIR; null: unset
    std::string directory;
  } cases[] = {
      {"unset", nullptr, data},
      {"missing", "/nonexistent/run/user", data},
      {"relative", "run", data},
      {"shared with others", shared.c_str(), data},
      {"the user's alone", own.c_str(), own},
  };
  const QByteArray formerData = qgetenv("XDG_DATA_HOME");
  const QByteArray formerRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  for (const Case& c : cases) {
    if (c.runtime) qputenv("XDG_RUNTIME_DIR", c.runtime); else qunsetenv("XDG_RUNTIME_DIR");
    CInstanceLock lock;
    EXPECT_EQ(lock.Path(), c.directory + "/Hostwarden (hwd.exe).lock") << c.what;
    QString placed = QFileInfo(QString::fromStdString(lock.Path())).absolutePath();
    EXPECT_NE(placed, QDir::tempPath()) << c.what;
    EXPECT_TRUE(lock.Acquire()) << c.what;
  }
  struct stat st {};
  EXPECT_TRUE(stat(data.c_str(), &st) == 0 && (st.st_mode & 0777) == 0700);
  auto restore = [](const char* name, const QByteArray& value) {
    if (value.isNull()) qunsetenv(name); else qputenv(name, value);
  };
  restore("XDG_DATA_HOME", formerData);
  restore("XDG_RUNTIME_DIR", formerRuntime);
}

TEST(InstanceLock, SecondOwnerIsRefused) {
  QTemporaryDir dir;
  CInstanceLock first(dir.path().toStdString());
  CInstanceLock second(dir.path().toStdString());
  EXPECT_TRUE(first.Acquire());
  EXPECT_FALSE(second.Acquire());
}

}  // namespace
}  // namespace hw
