#include "core/globaldata.h"

#include <gtest/gtest.h>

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

TEST(InstanceLock, SecondOwnerIsRefused) {
  QTemporaryDir dir;
  CInstanceLock first(dir.path().toStdString());
  CInstanceLock second(dir.path().toStdString());
  EXPECT_TRUE(first.Acquire());
  EXPECT_FALSE(second.Acquire());
}

}  // namespace
}  // namespace hw
