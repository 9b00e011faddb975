// The per-user data directory and every file written in it are the user's alone, whatever
// the umask and whatever mode an older version left them with.
#include <sys/stat.h>

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

#include "core/datadirectory.h"
#include "core/globaldata.h"
#include "history/historydatabase.h"
#include "model/datatree.h"
#include "model/profilefiles.h"

namespace hw {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// As an earlier version left it: the directory 0755 and its files 0644.
class PrivateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formerUmask_ = ::umask(022);
    formerDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home_.path().toUtf8());
    ASSERT_EQ(::mkdir(old_.c_str(), 0755), 0);
    std::ofstream(old_ + "node.hwd") << "old";
    ASSERT_EQ(ModeOf(old_ + "node.hwd"), 0644);
  }
  void TearDown() override {
    ::umask(formerUmask_);
    if (formerDataHome_.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", formerDataHome_);
  }
  QTemporaryDir home_;
  std::string old_ = home_.path().toStdString() + "/hostwarden/";

 private:
  mode_t formerUmask_ = 0;
  QByteArray formerDataHome_;
};

TEST_F(PrivateFilesTest, AfterASaveTheDataDirectoryIs0700AndEveryFileIn0600) {
  // An installed copy: its directory is a system one, so the per-user directory is used.
  const std::string dir = ChooseDataDirectory("/usr/bin/");
  ASSERT_EQ(dir, old_);
  EXPECT_EQ(ModeOf(dir), 0700u);

  CGlobalDataStorage gds;
  gds.SetPaths(dir + "hostwarden", dir);
  ASSERT_EQ(gds.SaveSettings(), 0);
  CDataTree tree;
  CProfileFiles profile(tree, dir);
  ASSERT_EQ(profile.SaveAll(), 0);
  std::vector<std::string> files = {gds.iniPath, profile.NodeFilePath(), profile.SegmentFilePath(),
                                    profile.ServiceFilePath(), dir + "history.db"};
  {
    CHistoryDatabase db(dir + "history.db");
    ASSERT_EQ(db.Open(), "");
    ASSERT_EQ(db.Append({{1000, HistoryEvent::Kind::Up, "10.77.0.5", "02:48:57:4c:00:05", ""}}),
              "");
    // The journals exist while the database is open.
    for (const char* journal : {"history.db-wal", "history.db-shm"})
      if (::access((dir + journal).c_str(), F_OK) == 0) files.push_back(dir + journal);
    EXPECT_GT(files.size(), 5u) << "no journal to look at";
    for (const std::string& path : files) EXPECT_EQ(ModeOf(path), 0600u) << path;
  }
  // Once it is closed, the journals may be gone; what is left stays private.
  for (const std::string& path : files) {
    if (::access(path.c_str(), F_OK) == 0) {
      EXPECT_EQ(ModeOf(path), 0600u) << path;
    }
  }
}

TEST_F(PrivateFilesTest, JournalsAnOlderVersionLeftReadableAreTightenedOnOpen) {
  const std::string dir = ChooseDataDirectory("/usr/bin/");
  {
    CHistoryDatabase db(dir + "history.db");
    ASSERT_EQ(db.Open(), "");
  }
  ASSERT_EQ(::chmod((dir + "history.db").c_str(), 0644), 0);
  std::ofstream(dir + "history.db-shm");
  ASSERT_EQ(ModeOf(dir + "history.db-shm"), 0644);
  CHistoryDatabase db(dir + "history.db");
  ASSERT_EQ(db.Open(), "");
  EXPECT_EQ(ModeOf(dir + "history.db"), 0600u);
  EXPECT_EQ(ModeOf(dir + "history.db-shm"), 0600u);
}

}  // namespace
}  // namespace hw
