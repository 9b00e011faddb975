#include "model/profilelocation.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/globaldata.h"
#include "model/datatree.h"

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
  shipped.SetDirectory(exe);
  ASSERT_EQ(shipped.SaveSegments(), 0);
  EXPECT_EQ(ProfileReadDirectory(gds), exe);

  CDataTree own;
  own.SetDirectory(data);
  ASSERT_EQ(own.SaveNodes(), 0);
  EXPECT_EQ(ProfileReadDirectory(gds), data);

  gds.SetPaths(exe + "hostwarden");  // files beside the program: read and written there
  EXPECT_EQ(ProfileReadDirectory(gds), exe);
}

}  // namespace
}  // namespace hw
