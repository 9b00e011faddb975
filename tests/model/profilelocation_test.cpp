#include "model/profilelocation.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/globaldata.h"
#include "model/datatree.h"
#include "model/profilefiles.h"

namespace hw {
namespace {

// An installed copy: the profile beside the program is read until the data directory has one.
TEST(ProfileLocation, ReadBesideTheProgramUntilSavedInTheDataDirectory) {
  QTemporaryDir exeTemp, dataTemp;
  std::string exe = exeTemp.path().toStdString() + "/";
  std::string data = dataTemp.path().toStdString() + "/";
  CGlobalDataStorage gds;
  gds.SetPaths(exe + "hostwarden", data);
  EXPECT_EQ(ProfileReadDirectory(gds), data);  // nothing anywhere

  CDataTree shipped;
  CProfileFiles shippedFiles(shipped, exe);
  ASSERT_EQ(shippedFiles.SaveSegments(), 0);
  EXPECT_EQ(ProfileReadDirectory(gds), exe);

  CDataTree own;
  CProfileFiles ownFiles(own, data);
  ASSERT_EQ(ownFiles.SaveNodes(), 0);
  EXPECT_EQ(ProfileReadDirectory(gds), data);

  gds.SetPaths(exe + "hostwarden");  // files beside the program: read and written there
  EXPECT_EQ(ProfileReadDirectory(gds), exe);
}

}  // namespace
}  // namespace hw
