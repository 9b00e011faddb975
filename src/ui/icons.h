#pragma once
// The program's own icons, drawn at 16 x 16 (and larger for the window and About box).
#include <QIcon>

#include "model/records.h"

namespace hw::ui {

enum class IconId {
  App,
  // commands
  OutputWindow, InterfaceBar, NodeDetail, Ping, PortScan, Remote, WakeOnLan, SharedFolder,
  Delete, Scan, Watch, Guard, ServiceList, Settings, About, Exit, Toolbar, StatusBar,
  // node tree
  AllNodes, Segments, Workgroups, Workgroup, Segment, Watched,
  // display states, and the mark of a node with an open ARP guard alarm
  StateUnknown, StateUp, StateDown, StateServiceStopped, GuardAlarm,
  // output tabs
  OutputLog, PortScanResult,
  // watch status rows: a service that timed out or refused, and one that sent data
  ServiceTimeout, ServiceRefused, ReceivedData,
  // interface bar
  NetworkCard,
};

QIcon Icon(IconId id);
// The device category icon (a number that names no category shows as Unknown).
QIcon NodeTypeIcon(NodeType nodeType);
// The display state icon (a number that names no state: none).
QIcon StateIcon(WatchStatus state);

}  // namespace hw::ui
