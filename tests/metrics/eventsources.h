#pragma once
// The objects whose events the metrics count, on one store, none of them started: a test
// emits their events itself.
#include "discovery/networkscan.h"
#include "guard/arpguard.h"
#include "model/datatree.h"
#include "support/qtapp.h"
#include "watch/watchmode.h"

namespace hw::test {

struct EventSources {
  struct AppFirst {
    AppFirst() { App(); }
  } app;  // before the objects, as some connect to the application
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CWatchMode watch{store, threads, scan};
  CArpGuard guard{store, threads, scan};
};

}  // namespace hw::test
