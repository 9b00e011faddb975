#pragma once
// What the guard's lab tests and lab benchmark share: the global state on the lab's scanner
// interface, an ARP guard on an empty profile, and what it told.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/eventpump.h"
#include "guard/arpguard.h"
#include "labfixture.h"
#include "net/startup.h"

namespace hw::test {

class GuardLab : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
    ASSERT_TRUE(gds.SelectedPair());
    ASSERT_EQ(gds.SelectedPair()->adapterName, lab::kScannerInterface);
    SetOutputSink([this](const std::string& text) { log += text; });
    QObject::connect(&guard, &CArpGuard::Event, [this](const GuardEvent& e) { events.push_back(e); });
  }
  void TearDown() override {
    guard.Stop();
    SetOutputSink({});
  }

  // Starts the guard and waits until its capture is open.
  void Start() {
    ASSERT_EQ(guard.Start(), 0);
    ASSERT_TRUE(PumpUntil([this] { return Count(GuardEvent::Kind::Started) == 1; }, std::chrono::seconds(10)))
        << log;
  }
  int Count(GuardEvent::Kind kind) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const GuardEvent& e) { return e.kind == kind; }));
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CArpGuard guard{store, threads, scan};
  std::vector<GuardEvent> events;
  std::string log;
};

}  // namespace hw::test
