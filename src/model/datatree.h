#pragma once
// The profile store: five containers, the view updates that keep the node list and tree in
// step, the watch operations, and the three profile files.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/datatreet.h"

namespace hw {

// How many records of each file a load kept.
struct LoadCounts {
  int32_t nodes = 0;
  int32_t segments = 0;
  int32_t services = 0;
  std::vector<std::string> damagedFiles;  // files cut short: the records before the cut were kept
};

class CDataTree {
 public:
  CDataTree();
  virtual ~CDataTree();

  // Files live in directory (ending in '/'): node.hwd, ipseg.hwd, service.hwd.
  void SetDirectory(const std::string& directory);
  std::string NodeFilePath() const;
  std::string SegmentFilePath() const;
  std::string ServiceFilePath() const;

  virtual int32_t LoadNodes();
  virtual int32_t LoadSegments();
  virtual int32_t LoadServices();
  virtual void LoadDefaultServices();
  virtual int32_t SaveNodes();
  virtual int32_t SaveSegments();
  virtual int32_t SaveServices();
  // Saves all three; the first failure's code, each failure recorded (never silent).
  virtual int32_t SaveAll();
  virtual int32_t LoadAll();

  virtual CItemNode* AddNode(std::unique_ptr<CItemNode> node);
  virtual CItemNode* AdoptNewNode(const CItemNewNode& newNode);
  virtual CItemIpSegment* AddSegment(std::unique_ptr<CItemIpSegment> segment);
  virtual CItemIpSegment* CreateSegment(const char* network, const char* netmask);
  virtual CItemWinGroup* FindOrCreateWorkgroup(const char* name);

  virtual void ShowAllNodes();
  virtual void ShowSegmentNodes(const CItemIpSegment& segment);
  virtual void ShowWorkgroupNodes(const CItemWinGroup& group);
  virtual void ShowWatchedNodesByStatus(int status);
  virtual void ShowWatchedNodes();

  // Watch operations, safe on a worker thread (they take the store's lock).
  virtual std::vector<std::unique_ptr<CItemNode>> SnapshotWatchedNodes();
  virtual void ResetWatchState();
  virtual void CountDownMisses();

  // The services sorted by port (stable); empty when there are none.
  virtual std::vector<CItemPScan*> SortedServices() const;

  // Snapshots for workers: copies, so no worker holds a record the UI thread may delete.
  std::vector<std::string> NewNodeAddresses() const;
  std::vector<CItemPScan> ServiceCopies() const;

  // The lock that guards the containers while a worker reads them; the UI thread holds it
  // while it changes a container that a worker may be reading.
  std::mutex& Mutex() const { return mutex_; }

  CDataTreeT<CItemNewNode> newNodes;
  CNodeTree nodes;
  CDataTreeT<CItemIpSegment> segments;
  CDataTreeT<CItemWinGroup> workgroups;
  CDataTreeT<CItemPScan> services;

  LoadCounts lastLoad;  // what the latest loads kept

 private:
  // Finds the group of that name or creates it; true in second when it is new.
  std::pair<CItemWinGroup*, bool> FindOrAddWorkgroupLocked(const char* name);
  // Lists the nodes that pass the filter in the node list, each with its status image.
  void ShowNodesWhere(const std::function<bool(const CItemNode&)>& filter);
  void NoteDamage(bool damaged, const std::string& path);

  std::string directory_;
  mutable std::mutex mutex_;
};

}  // namespace hw
