#pragma once
// Which nodes the node list shows: the group selected in the node tree.
#include "model/records.h"

namespace hw::ui {

struct NodeGroup {
  enum class Kind { All, Segment, Workgroup, Watched, WatchStatus, Alarmed };
  Kind kind = Kind::All;
  RecordId record = 0;  // the segment or workgroup; for Alarmed the one node (0: every one)
  WatchStatus status = WatchStatus::Unknown;  // the display state a WatchStatus group lists
};

}  // namespace hw::ui
