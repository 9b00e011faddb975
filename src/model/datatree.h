#pragma once
// The profile store: five containers, their locked edits and the announcements of their changes.
// The files are CProfileFiles' job, the watch's run-time state the watch snapshot's.
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/datatreet.h"

namespace hw {

// Where a new workgroup came from: a group learnt from nodes shows its empty name as the
// group of non-Windows nodes; one from a name answer shows its name as it came.
enum class WorkgroupOrigin { Nodes, NameAnswer };

// The store announces each change by record id, never by record: a listener looks the record
// up again and finds it missing once it has gone. Announcements are made on the thread that
// made the change, after the lock is released. Records are added and removed on the UI thread,
// so these reach the views at once; an edit made on a worker thread reaches them queued, as
// the views are QObjects of the UI thread and Qt delivers a signal from another thread through
// the receiver's event loop. The watch threads change watch states without announcing: they
// post notifications, and the UI thread's handlers announce what the rows show.
class CDataTree : public QObject {
  Q_OBJECT
  // The containers; outside the store they are read-only (the references below), so every
  // change goes through an operation that takes the lock, which never leaves the store. Records are added and removed on
  // the UI thread only, so it may look records up without the lock; a stored node's address
  // and MAC texts change only through the store, which keeps the node index in step.
  CDataTreeT<CItemNewNode> newNodes_;
  CNodeTree nodes_;
  CDataTreeT<CItemIpSegment> segments_;
  CDataTreeT<CItemWinGroup> workgroups_;
  CDataTreeT<CItemPScan> services_;

 public:
  CDataTree();
  ~CDataTree() override;
  CDataTree(const CDataTree&) = delete;
  CDataTree& operator=(const CDataTree&) = delete;

  // Records read from a file: added without announcing each, then one Reset. Returns how many
  // were kept (a segment whose network is already there is not).
  int32_t AddLoadedNodes(std::vector<std::unique_ptr<CItemNode>> nodes);
  int32_t AddLoadedSegments(std::vector<std::unique_ptr<CItemIpSegment>> segments);
  void AddServices(std::vector<std::unique_ptr<CItemPScan>> services);

  CItemNode* AddNode(std::unique_ptr<CItemNode> node);
  CItemNode* AdoptNewNode(const CItemNewNode& newNode);
  CItemIpSegment* AddSegment(std::unique_ptr<CItemIpSegment> segment);
  CItemIpSegment* CreateSegment(std::string_view network, std::string_view netmask);
  CItemWinGroup* FindOrCreateWorkgroup(std::string_view name);

  // Announces the display state a node's row shows (as NodeWatchStatus); the watch and the
  // scan decide when it changes.
  void AnnounceWatchStatus(RecordId id, WatchStatus status);

  // Edits of live records. Each runs under the store's lock, so a worker copying records
  // never sees half an edit; the callbacks must not call back into the store. A record that
  // is gone is not found: the result is false and nothing runs.
  using NodeEdit = std::function<void(CItemNode&)>;
  // The first node with that address text, as FindByKey finds it.
  bool EditNode(const std::string& ip, const NodeEdit& edit);
  bool EditNode(RecordId id, const NodeEdit& edit);
  bool ReadNode(RecordId id, const std::function<void(const CItemNode&)>& read) const;
  // Runs read while no worker changes a record (the watch threads write the watch states, the
  // name queries the names); read must not call back into the store.
  void ReadLocked(const std::function<void()>& read) const;
  // Runs edit on every node without announcing: for the watch's run-time state only (states
  // and countdowns), never a node's address or MAC.
  void EditWatchStates(const std::function<void(CItemNode&)>& edit);
  bool EditNewNode(const std::string& ip, const std::function<void(CItemNewNode&)>& edit);
  // A DHCP move: the node takes the new address text.
  bool SetNodeAddress(RecordId id, const std::string& ip);
  // Replaces the node's watch items (their run-time state starts again from unknown).
  bool SetWatchItems(RecordId id, const std::vector<WatchItem>& items);
  void ReplaceServices(const std::vector<CItemPScan>& services);
  CItemNewNode* AddNewNode(std::unique_ptr<CItemNewNode> node);
  void ClearNewNodes();
  // Removes and destroys the records of these ids; returns how many there were.
  int32_t RemoveNodes(const std::vector<RecordId>& ids);
  int32_t RemoveNewNodes(const std::vector<RecordId>& ids);

  // The services sorted by port (stable); empty when there are none.
  std::vector<CItemPScan*> SortedServices() const;

  // Snapshots for workers: copies, so no worker holds a record the UI thread may delete.
  std::vector<std::string> NewNodeAddresses() const;
  std::vector<CItemPScan> ServiceCopies() const;

  const CDataTreeT<CItemNewNode>& newNodes = newNodes_;
  const CNodeTree& nodes = nodes_;
  const CDataTreeT<CItemIpSegment>& segments = segments_;
  const CDataTreeT<CItemWinGroup>& workgroups = workgroups_;
  const CDataTreeT<CItemPScan>& services = services_;

 Q_SIGNALS:
  void NodeAdded(RecordId id);
  void NodeChanged(RecordId id);  // its texts or settings
  void NodesRemoved(const std::vector<RecordId>& ids);
  void WatchStatusChanged(RecordId id, hw::WatchStatus status);
  void NewNodeAdded(RecordId id);
  void NewNodeChanged(RecordId id);
  void NewNodesRemoved(const std::vector<RecordId>& ids);
  void NewNodesCleared();
  void SegmentAdded(RecordId id);
  void WorkgroupAdded(RecordId id, WorkgroupOrigin origin);
  // The containers were loaded anew: everything a view holds is to be read again.
  void Reset();

 private:
  // Adds without announcing (loads announce once); the group is set when it is new.
  CItemNode* AddNodeQuietly(std::unique_ptr<CItemNode> node, CItemWinGroup** newGroup);
  bool AddSegmentQuietly(std::unique_ptr<CItemIpSegment> segment, CItemIpSegment** kept);
  void AnnounceNodeAdded(const CItemNode& node, const CItemWinGroup* newGroup);
  // Finds the group of that name or creates it; true in second when it is new.
  std::pair<CItemWinGroup*, bool> FindOrAddWorkgroupLocked(std::string_view name);
  // Runs edit on node, re-filing it when the edit changed its address or MAC.
  void EditLocked(CItemNode& node, const NodeEdit& edit);
  // Removes the records of these ids; returns the ids of those there were.
  template <class T>
  static std::vector<RecordId> RemoveLocked(CDataTreeT<T>& container, const std::vector<RecordId>& ids);

  mutable std::mutex mutex_;
};

}  // namespace hw
