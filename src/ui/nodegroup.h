#pragma once
// Which nodes the node list shows: the group selected in the node tree.
#include "model/records.h"

namespace hw::ui {

struct NodeGroup {
  enum class Kind { All, Segment, Workgroup, Watched, WatchStatus };
  Kind kind = Kind::All;
  RecordId record = 0;  // the segment or workgroup
  int status = 0;       // the display state WatchStatus lists (Ok, Down, サービス停止)
};

}  // namespace hw::ui
