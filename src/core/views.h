#pragma once
// What the engine asks of the views. The Qt views implement these; headless runs leave the
// references empty (the engine then changes only the data) or plug in printers.
// Every call is made on the UI thread. Record texts are code page 932; views convert them.
#include <string>

namespace hw {

class CItemNode;
class CItemNewNode;
class CItemIpSegment;
class CItemWinGroup;

// The node list (report list of nodes). A row keeps its node's record id, never the record:
// the record is passed for the length of a call only, and a row whose record has gone is
// found missing.
class INodeListView {
 public:
  virtual ~INodeListView() = default;
  virtual void DeleteAllRows() = 0;
  // statusImage 0..3 is NodeWatchStatus; -1 leaves the status column without image.
  virtual void AppendRow(const CItemNode& node, int statusImage) = 0;
  virtual void SelectFirstRow() = 0;
  // These act on the node's first row and do nothing when it has none.
  virtual void SetRowState(const CItemNode& node, int statusImage) = 0;
  // The node's texts changed (address, names, type): redraw its row.
  virtual void RefreshRow(const CItemNode& node) = 0;
};

// The node tree's segment and workgroup branches (items keep record ids) and its root
// selection.
class INodeTreeView {
 public:
  virtual ~INodeTreeView() = default;
  virtual void AppendSegment(const CItemIpSegment& segment) = 0;
  // text is the item text in code page 932 ("None Windows" for the empty group from nodes).
  virtual void AppendWorkgroup(const CItemWinGroup& group, const std::string& text) = 0;
  virtual void SelectAllNodes() = 0;
};

// The output view's new-node list (tab 1); rows keep record ids as the node list does.
class INewNodeListView {
 public:
  virtual ~INewNodeListView() = default;
  virtual void DeleteAllRows() = 0;
  virtual void AppendRow(const CItemNewNode& node) = 0;
  virtual void RefreshRow(const CItemNewNode& node) = 0;
};

}  // namespace hw
