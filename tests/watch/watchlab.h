#pragma once
// What the watch's lab tests and lab benchmark share: the global state on the lab's scanner
// interface with short watch time-outs, and lab hosts as watched profile nodes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/globaldata.h"
#include "core/result.h"
#include "labfixture.h"
#include "model/records.h"
#include "net/startup.h"
#include "support/qtapp.h"

namespace hw::test {

// The global state on the scanner's interface, with OFFLINE_CNT 2 and both watch time-outs
// timeoutMs.
inline void InitialiseWatchLab(CGlobalDataStorage& gds, const QTemporaryDir& dir, int timeoutMs) {
  App();
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
  ASSERT_TRUE(gds.SelectedPair());
  ASSERT_EQ(gds.SelectedPair()->adapterName, lab::kScannerInterface);
  Settings s = gds.GetSettings();
  s.offlineCnt = 2;
  s.connTout = MsToTimeval(timeoutMs);
  s.recvTout = MsToTimeval(timeoutMs);
  gds.SetSettings(s);
}

// A lab host's MAC as records hold it.
inline std::string MacText(const lab::LabHost& host) {
  std::string mac = host.mac;
  for (char& c : mac) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return mac;
}

// A watched node for the host, with one enabled watch item per port.
inline std::unique_ptr<CItemNode> WatchedNode(const lab::LabHost& host, const std::vector<uint16_t>& ports) {
  auto node = std::make_unique<CItemNode>();
  node->ipAddress = host.ip;
  node->macAddress = MacText(host);
  node->watchEnabled = 1;
  node->ResizeWatchItems(static_cast<int32_t>(ports.size()));
  for (size_t i = 0; i < ports.size(); ++i) {
    node->watchItems[i].port = ports[i];
    node->watchItems[i].enabled = 1;
  }
  return node;
}

}  // namespace hw::test
