#include "model/datatree.h"
#include "model/watchsnapshot.h"
#include "model/profilefiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

#include "core/globaldata.h"
#include "core/result.h"
#include "model/defaultservices.h"
#include "model/profilereader.h"
#include "model/profilewriter.h"
#include "support/qtapp.h"
#include "support/storeannouncements.h"

namespace hw {
namespace {

class DataTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    files.SetDirectory(dir.path().toStdString());
  }

  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

  CItemNode* AddNode(CDataTree& to, const char* ip, const char* workgroup = "",
                     uint8_t watched = 0) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = ip;
    node->workgroup = workgroup;
    node->watchEnabled = watched;
    return to.AddNode(std::move(node));
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  CProfileFiles files{store, ""};
  test::StoreAnnouncements heard{store};
};

using Log = std::vector<std::pair<std::string, RecordId>>;

TEST_F(DataTreeTest, SavedNodesReloadWithTheirWorkgroups) {
  AddNode(store, "10.77.0.1", "OFFICE");
  AddNode(store, "10.77.0.2");
  AddNode(store, "10.77.0.3", "OFFICE");
  ASSERT_EQ(files.SaveAll(), 0);

  CDataTree reloaded;
  test::StoreAnnouncements reloadHeard(reloaded);
  CProfileFiles reloadedFiles(reloaded, dir.path().toStdString());
  reloadedFiles.LoadAll();
  EXPECT_EQ(reloaded.nodes.Count(), 3);
  EXPECT_EQ(reloadedFiles.lastLoad.nodes, 3);
  ASSERT_EQ(reloaded.workgroups.Count(), 2);
  EXPECT_EQ(reloaded.workgroups.At(0)->name, "OFFICE");
  EXPECT_EQ(reloaded.workgroups.At(1)->name, "");
  std::vector<std::string> addresses;
  for (const CItemNode* node : reloaded.nodes.Snapshot()) addresses.emplace_back(node->ipAddress);
  EXPECT_EQ(addresses, (std::vector<std::string>{"10.77.0.1", "10.77.0.2", "10.77.0.3"}));
  // A load is announced as a whole (once per file read), not record by record.
  EXPECT_EQ(reloadHeard.log, (Log{{"reset", 0}, {"reset", 0}}));
  EXPECT_TRUE(reloadedFiles.lastLoad.damagedFiles.empty());
}

TEST_F(DataTreeTest, MissingFilesGiveNoNodesAndTheDefaultServices) {
  files.LoadAll();
  EXPECT_EQ(store.nodes.Count(), 0);
  EXPECT_EQ(store.segments.Count(), 0);
  ASSERT_EQ(store.services.Count(), 545);
  EXPECT_EQ(files.lastLoad.services, 545);
  EXPECT_EQ(store.services.At(544)->sequence, 545);
  EXPECT_EQ(store.services.FindByNumber(3389)->serviceName, "msrdp");
}

TEST_F(DataTreeTest, AnEmptyContainerIsSavedAsAnEmptyFile) {
  AddNode(store, "10.77.0.1");
  ASSERT_EQ(files.SaveNodes(), 0);
  store.RemoveNodes({store.nodes.At(0)->recordId});
  store.ReplaceServices({});
  ASSERT_EQ(files.SaveAll(), 0);
  for (const char* name : {"node.hwd", "ipseg.hwd", "service.hwd"})
    EXPECT_EQ(ReadWholeFile(Path(name)), std::string(4, '\0')) << name;

  CDataTree reloaded;
  CProfileFiles reloadedFiles(reloaded, dir.path().toStdString());
  reloadedFiles.LoadAll();
  EXPECT_EQ(reloaded.nodes.Count(), 0);  // deleted nodes stay deleted
  EXPECT_EQ(reloaded.services.Count(), 0);  // an empty service file is not the default table
}

TEST_F(DataTreeTest, AFailedSaveIsReturnedAndRecordedAndTheOthersAreStillSaved) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("node.hwd"));  // a folder where the node file should be
  AddNode(store, "10.77.0.1");
  store.CreateSegment("10.77.0.0", "255.255.255.0");
  files.LoadDefaultServices();
  EXPECT_EQ(files.SaveAll(), rc::ProfileWriteFailed);
  LastResult last = gds.GetLastResult();
  EXPECT_EQ(last.code, rc::ProfileWriteFailed);
  EXPECT_NE(last.detail.find(Path("node.hwd")), std::string::npos) << last.detail;
  EXPECT_GT(last.detail.size(), Path("node.hwd").size() + 2) << "no reason given";
  EXPECT_TRUE(ReadWholeFile(Path("ipseg.hwd")).has_value());
  EXPECT_TRUE(ReadWholeFile(Path("service.hwd")).has_value());

  CDataTree elsewhere;
  CProfileFiles elsewhereFiles(elsewhere, Path("no/such/folder"));
  EXPECT_EQ(elsewhereFiles.SaveServices(), rc::ProfileWriteFailed);
}

TEST_F(DataTreeTest, ASaveReplacesTheWholeFile) {
  for (int i = 0; i < 50; ++i) AddNode(store, ("10.77.0." + std::to_string(i)).c_str());
  ASSERT_EQ(files.SaveNodes(), 0);
  std::vector<RecordId> all;
  for (CItemNode* node : store.nodes.Snapshot()) all.push_back(node->recordId);
  store.RemoveNodes(all);
  AddNode(store, "10.77.1.1");
  ASSERT_EQ(files.SaveNodes(), 0);
  ParsedFile<CItemNode> file = ParseNodeFile(*ReadWholeFile(Path("node.hwd")));
  EXPECT_FALSE(file.damaged);
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0]->ipAddress, "10.77.1.1");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"node.hwd"});  // no temporaries
}

TEST_F(DataTreeTest, ADamagedFileLoadsItsSoundRecords) {
  for (int i = 1; i <= 3; ++i) AddNode(store, ("10.77.0." + std::to_string(i)).c_str());
  ASSERT_EQ(files.SaveNodes(), 0);
  std::string bytes = *ReadWholeFile(Path("node.hwd"));
  QFile file(dir.filePath("node.hwd"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size() - 10));
  file.close();

  CDataTree reloaded;
  CProfileFiles reloadedFiles(reloaded, dir.path().toStdString());
  reloadedFiles.LoadAll();
  EXPECT_EQ(reloaded.nodes.Count(), 2);
  EXPECT_EQ(reloadedFiles.lastLoad.damagedFiles, std::vector<std::string>{Path("node.hwd")});
}

TEST_F(DataTreeTest, SegmentsAreKeptOncePerNetwork) {
  CItemIpSegment* first = store.CreateSegment("10.77.0.0", "255.255.255.0");
  EXPECT_EQ(store.CreateSegment("10.77.0.0", "255.255.255.0"), first);
  CItemIpSegment* other = store.CreateSegment("10.78.0.0", "255.255.0.0");
  EXPECT_NE(other, first);
  EXPECT_EQ(store.segments.Count(), 2);
  EXPECT_EQ(heard.Ids("segment added"), (std::vector<RecordId>{first->recordId, other->recordId}));

  // A file that holds the same network twice loads the first one only.
  CItemIpSegment again;
  again.networkAddress = "10.77.0.0";
  again.netmask = "255.255.0.0";
  ASSERT_EQ(SaveFileAtomically(Path("ipseg.hwd"), EncodeSegmentFile({first, other, &again})), 0);
  CDataTree reloaded;
  test::StoreAnnouncements reloadHeard(reloaded);
  CProfileFiles reloadedFiles(reloaded, dir.path().toStdString());
  reloadedFiles.LoadSegments();
  ASSERT_EQ(reloaded.segments.Count(), 2);
  EXPECT_EQ(reloaded.segments.At(0)->netmask, "255.255.255.0");
  EXPECT_EQ(reloaded.segments.At(1)->sequence, 2);
  EXPECT_EQ(reloadedFiles.lastLoad.segments, 2);
  EXPECT_EQ(reloadHeard.log, (Log{{"reset", 0}}));
}

TEST_F(DataTreeTest, AdoptNewNodeAddsUnknownAddressesOnly) {
  CItemNewNode found;
  found.ipAddress = "10.77.0.20";
  found.macAddress = "02:00:00:00:00:20";
  found.computerName = "PC20";
  found.hostName = "pc20.local";
  CItemNode* adopted = store.AdoptNewNode(found);
  ASSERT_NE(adopted, nullptr);
  EXPECT_EQ(adopted->macAddress, "02:00:00:00:00:20");
  EXPECT_EQ(adopted->computerName, "PC20");
  EXPECT_EQ(adopted->hostName, "pc20.local");
  EXPECT_EQ(adopted->remoteCommand, "xfreerdp /v:%IP");
  EXPECT_EQ(heard.log, (Log{{"node added", adopted->recordId},
                             {"workgroup from nodes", store.workgroups.FindByKey("")->recordId}}));
  EXPECT_EQ(heard.states, (std::vector<std::pair<RecordId, WatchStatus>>{{adopted->recordId, WatchStatus::Up}}));

  heard.Clear();
  found.macAddress = "02:00:00:00:00:99";
  EXPECT_EQ(store.AdoptNewNode(found), adopted);
  EXPECT_EQ(store.nodes.Count(), 1);
  EXPECT_TRUE(heard.log.empty());
  EXPECT_TRUE(heard.states.empty());
}

TEST_F(DataTreeTest, WorkgroupsFromTheNameQueryKeepTheirOwnText) {
  CItemWinGroup* office = store.FindOrCreateWorkgroup("OFFICE");
  EXPECT_EQ(store.FindOrCreateWorkgroup("OFFICE"), office);
  CItemWinGroup* empty = store.FindOrCreateWorkgroup("");
  EXPECT_EQ(heard.Ids("workgroup from a name"), (std::vector<RecordId>{office->recordId, empty->recordId}));
  AddNode(store, "10.77.0.1", "OFFICE");  // known group: no new tree item
  EXPECT_TRUE(heard.Ids("workgroup from nodes").empty());
}

TEST_F(DataTreeTest, WithoutListenersOnlyTheDataChanges) {
  CDataTree alone;
  alone.AddNode(std::make_unique<CItemNode>());
  alone.CreateSegment("10.77.0.0", "255.255.255.0");
  EXPECT_EQ(alone.nodes.Count(), 1);
  EXPECT_EQ(alone.workgroups.Count(), 1);
  EXPECT_EQ(alone.segments.Count(), 1);
}

// Each change reaches the listeners once, by record id, in the order made.
TEST_F(DataTreeTest, EachKindOfChangeIsAnnounced) {
  const RecordId known = AddNode(store, "10.77.0.1", "OFFICE")->recordId;
  auto newNode = [](const char* ip) {
    auto node = std::make_unique<CItemNewNode>();
    node->ipAddress = ip;
    return node;
  };
  const RecordId fresh = store.AddNewNode(newNode("10.77.0.8"))->recordId;
  auto memo = [](CItemNode& n) { n.memo = "edited"; };
  RecordId added = 0, segment = 0, group = 0;
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<Log()> expected;
  };
  const Case cases[] = {
      {"node added to a new group", [&] { added = AddNode(store, "10.77.0.2", "LAB")->recordId; },
       [&] { return Log{{"node added", added}, {"workgroup from nodes", store.workgroups.FindByKey("LAB")->recordId}}; }},
      {"node added to a known group", [&] { added = AddNode(store, "10.77.0.3", "OFFICE")->recordId; },
       [&] { return Log{{"node added", added}}; }},
      {"node edited by address", [&] { store.EditNode("10.77.0.1", memo); },
       [&] { return Log{{"node changed", known}}; }},
      {"node edited by id", [&] { store.EditNode(known, memo); },
       [&] { return Log{{"node changed", known}}; }},
      {"node edit that finds nothing", [&] { store.EditNode("10.77.9.9", memo); }, [] { return Log{}; }},
      {"node moved", [&] { store.SetNodeAddress(known, "10.77.0.9"); },
       [&] { return Log{{"node changed", known}}; }},
      {"watch items replaced", [&] { store.SetWatchItems(known, {WatchItem{}}); },
       [&] { return Log{{"node changed", known}}; }},
      {"new node edited",
       [&] { store.EditNewNode("10.77.0.8", [](CItemNewNode& n) { n.hostName = "h"; }); },
       [&] { return Log{{"new node changed", fresh}}; }},
      {"new node added", [&] { added = store.AddNewNode(newNode("10.77.0.7"))->recordId; },
       [&] { return Log{{"new node added", added}}; }},
      {"new node removed", [&] { store.RemoveNewNodes({fresh, fresh, 987654321}); },
       [&] { return Log{{"new node removed", fresh}}; }},
      {"new nodes cleared", [&] { store.ClearNewNodes(); }, [] { return Log{{"new nodes cleared", 0}}; }},
      {"segment added", [&] { segment = store.CreateSegment("10.77.0.0", "255.255.255.0")->recordId; },
       [&] { return Log{{"segment added", segment}}; }},
      {"segment known", [&] { store.CreateSegment("10.77.0.0", "255.255.255.0"); }, [] { return Log{}; }},
      {"workgroup from a name", [&] { group = store.FindOrCreateWorkgroup("NAMED")->recordId; },
       [&] { return Log{{"workgroup from a name", group}}; }},
      {"workgroup known", [&] { store.FindOrCreateWorkgroup("OFFICE"); }, [] { return Log{}; }},
      {"node removed", [&] { store.RemoveNodes({known, 987654321}); },
       [&] { return Log{{"node removed", known}}; }},
      {"nothing removed", [&] { store.RemoveNodes({987654321}); }, [] { return Log{}; }},
      {"profile loaded",
       [&] {
         ASSERT_EQ(files.SaveNodes(), 0);
         files.LoadNodes();
       },
       [] { return Log{{"reset", 0}}; }},
  };
  for (const Case& c : cases) {
    heard.Clear();
    c.change();
    EXPECT_EQ(heard.log, c.expected()) << c.what;
    EXPECT_TRUE(heard.states.empty()) << c.what;
  }
  store.AnnounceWatchStatus(added, WatchStatus::Down);
  EXPECT_EQ(heard.states, (std::vector<std::pair<RecordId, WatchStatus>>{{added, WatchStatus::Down}}));
}

// A listener of the UI thread hears an edit made on another thread through its own event loop.
TEST_F(DataTreeTest, AnEditOnAWorkerThreadReachesAListenerOnItsOwnThread) {
  test::App();
  const RecordId id = AddNode(store, "10.77.0.1")->recordId;
  QObject listener;
  std::vector<std::pair<RecordId, bool>> heardOn;
  QObject::connect(&store, &CDataTree::NodeChanged, &listener, [&](RecordId changed) {
    heardOn.emplace_back(changed, QThread::currentThread() == listener.thread());
  });
  std::thread worker([&] { store.EditNode(id, [](CItemNode& n) { n.nodeType = NodeType::NotebookPc; }); });
  worker.join();
  EXPECT_TRUE(heardOn.empty()) << "delivered on the worker";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(heardOn, (std::vector<std::pair<RecordId, bool>>{{id, true}}));
}

TEST_F(DataTreeTest, SortedServicesIsAStableSortByPort) {
  std::vector<CItemPScan> services;
  for (auto [port, name] : {std::pair{443, "https"}, {80, "http"}, {22, "ssh"}, {80, "www"}}) {
    CItemPScan& s = services.emplace_back();
    s.port = port;
    s.serviceName = name;
  }
  store.ReplaceServices(services);
  std::vector<std::string> names;
  for (CItemPScan* s : store.SortedServices()) names.emplace_back(s->serviceName);
  EXPECT_EQ(names, (std::vector<std::string>{"ssh", "http", "www", "https"}));
  EXPECT_EQ(store.services.At(0)->serviceName, "https");  // the container keeps its order
  EXPECT_TRUE(CDataTree().SortedServices().empty());
}

TEST_F(DataTreeTest, WatchCountdownReportsEachNodeOnceByAddress) {
  std::vector<std::string> offline;
  Settings settings = gds.GetSettings();
  settings.offlineCnt = 3;
  gds.SetSettings(settings);
  CItemNode* watched = AddNode(store, "10.77.0.1", "", 1);
  CItemNode* idle = AddNode(store, "10.77.0.2", "", 0);
  watched->ResizeWatchItems(1);
  watched->watchItems[0].state = ItemState::Timeout;
  watched->watchItems[0].lastResponse = 77;
  watched->watchState = NodeState::Up;
  watched->lastArpReply = 99;

  ResetWatchState(store);
  EXPECT_EQ(watched->watchState, NodeState::Unknown);
  EXPECT_EQ(watched->missCountdown, 3);
  EXPECT_EQ(idle->missCountdown, 3);
  EXPECT_EQ(watched->watchItems[0].state, ItemState::Unknown);
  EXPECT_EQ(watched->watchItems[0].lastResponse, 77);
  EXPECT_EQ(watched->lastArpReply, 99);

  for (int cycle = 1; cycle <= 5; ++cycle) {
    for (const std::string& ip : CountDownMisses(store)) offline.push_back(ip);
    EXPECT_EQ(watched->missCountdown, std::max(0, 3 - cycle)) << cycle;
    EXPECT_EQ(offline.size(), cycle >= 3 ? 1u : 0u) << cycle;
  }
  EXPECT_EQ(watched->watchState, NodeState::Down);
  EXPECT_EQ(offline, std::vector<std::string>{"10.77.0.1"});
  EXPECT_EQ(idle->missCountdown, 3);  // unwatched nodes do not count down
  EXPECT_EQ(idle->watchState, NodeState::Unknown);
}

TEST_F(DataTreeTest, SnapshotsAreCopiesOfTheWatchedNodes) {
  EXPECT_TRUE(SnapshotWatchedNodes(store).empty());
  CItemNode* a = AddNode(store, "10.77.0.1", "", 1);
  AddNode(store, "10.77.0.2", "", 0);
  AddNode(store, "10.77.0.3", "", 1);
  a->ResizeWatchItems(1);
  a->watchItems[0].port = 22;
  std::vector<std::unique_ptr<CItemNode>> copies = SnapshotWatchedNodes(store);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->ipAddress, "10.77.0.1");
  EXPECT_EQ(copies[1]->ipAddress, "10.77.0.3");
  EXPECT_NE(copies[0]->watchItems.get(), a->watchItems.get());
  EXPECT_EQ(copies[0]->watchItems[0].port, 22);

  auto newNode = std::make_unique<CItemNewNode>();
  newNode->ipAddress = "10.77.0.9";
  store.AddNewNode(std::move(newNode));
  EXPECT_EQ(store.NewNodeAddresses(), std::vector<std::string>{"10.77.0.9"});
  files.LoadDefaultServices();
  std::vector<CItemPScan> services = store.ServiceCopies();
  ASSERT_EQ(services.size(), 545u);
  EXPECT_EQ(services[0].serviceName, "tcpmux");
}

TEST_F(DataTreeTest, EditsFindTheLiveRecordAgainAndMissARemovedOne) {
  CItemNode* first = AddNode(store, "10.77.0.1", "A");
  CItemNode* twin = AddNode(store, "10.77.0.1", "B");  // same address: the first one is found
  CItemNode* other = AddNode(store, "10.77.0.2", "C");
  const RecordId otherId = other->recordId;
  auto mark = [](const char* memo) { return [memo](CItemNode& n) { n.memo = memo; }; };

  EXPECT_TRUE(store.EditNode("10.77.0.1", mark("first")));
  EXPECT_EQ(first->memo, "first");
  EXPECT_EQ(twin->memo, "");
  EXPECT_FALSE(store.EditNode("10.77.0.9", [](CItemNode&) { ADD_FAILURE() << "ran on nothing"; }));

  // An edit that changes the address re-files the node: the twin is now first at .1.
  EXPECT_TRUE(store.EditNode(first->recordId, [](CItemNode& n) { n.ipAddress = "10.77.0.3"; }));
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.1"), twin);
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.3"), first);
  EXPECT_TRUE(store.SetNodeAddress(twin->recordId, "10.77.0.3"));
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.3"), first) << "the earlier node stays first";
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.1"), nullptr);

  std::vector<WatchItem> items(2);
  items[0].port = 22;
  items[1].port = 80;
  items[1].enabled = 0;
  EXPECT_TRUE(store.SetWatchItems(otherId, items));
  std::vector<std::pair<int, int>> read;
  EXPECT_TRUE(store.ReadNode(otherId, [&](const CItemNode& n) {
    for (int i = 0; i < n.watchItemCount; ++i) read.emplace_back(n.watchItems[i].port, n.watchItems[i].enabled);
  }));
  EXPECT_EQ(read, (std::vector<std::pair<int, int>>{{22, 1}, {80, 0}}));

  EXPECT_EQ(store.RemoveNodes({otherId, otherId, 123456789}), 1);
  EXPECT_FALSE(store.EditNode(otherId, [](CItemNode&) { ADD_FAILURE() << "ran on a removed node"; }));
  EXPECT_FALSE(store.ReadNode(otherId, [](const CItemNode&) { ADD_FAILURE(); }));
  EXPECT_FALSE(store.SetWatchItems(otherId, items));
  EXPECT_FALSE(store.SetNodeAddress(otherId, "10.77.0.4"));
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.2"), nullptr);
  EXPECT_EQ(store.nodes.Count(), 2);
}

TEST_F(DataTreeTest, NewNodesAndServicesChangeOnlyThroughTheStore) {
  for (const char* ip : {"10.77.0.5", "10.77.0.6", "10.77.0.5"}) {
    auto node = std::make_unique<CItemNewNode>();
    node->ipAddress = ip;
    store.AddNewNode(std::move(node));
  }
  EXPECT_TRUE(store.EditNewNode("10.77.0.5", [](CItemNewNode& n) { n.computerName = "PC5"; }));
  EXPECT_EQ(store.newNodes.At(0)->computerName, "PC5");
  EXPECT_EQ(store.newNodes.At(2)->computerName, "");
  EXPECT_EQ(store.RemoveNewNodes({store.newNodes.At(1)->recordId}), 1);
  EXPECT_EQ(store.NewNodeAddresses(), (std::vector<std::string>{"10.77.0.5", "10.77.0.5"}));
  store.ClearNewNodes();
  EXPECT_EQ(store.newNodes.Count(), 0);

  files.LoadDefaultServices();
  std::vector<CItemPScan> kept(2);
  kept[0].port = 8080;
  kept[0].serviceName = "http-alt";
  kept[1] = *store.services.FindByNumber(22);
  store.ReplaceServices(kept);
  ASSERT_EQ(store.services.Count(), 2);
  EXPECT_EQ(store.services.At(0)->serviceName, "http-alt");
  EXPECT_EQ(store.services.At(0)->sequence, 1);
  EXPECT_EQ(store.services.At(1)->serviceName, "ssh");
}

}  // namespace
}  // namespace hw
