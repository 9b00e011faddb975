#pragma once
// The program's own icons, drawn at 16 x 16 (and larger for the window and About box).
#include <QIcon>

namespace hw::ui {

enum class IconId {
  App,
  // commands
  OutputWindow, InterfaceBar, NodeDetail, Ping, PortScan, Remote, WakeOnLan, SharedFolder,
  Delete, Scan, Watch, ServiceList, Settings, About, Exit, Toolbar, StatusBar,
  // node tree
  AllNodes, Segments, Workgroups, Workgroup, Segment, Watched,
  // display states 0..3
  StateUnknown, StateUp, StateDown, StateServiceStopped,
  // output tabs
  OutputLog, PortScanResult,
  // watch status rows: a service that timed out or refused, and one that sent data
  ServiceTimeout, ServiceRefused, ReceivedData,
  // interface bar
  NetworkCard,
};

QIcon Icon(IconId id);
// The device category icon of nodeType 0..8 (others show as category 0).
QIcon NodeTypeIcon(int nodeType);
// The display state icon 0..3 (others: none).
QIcon StateIcon(int state);

}  // namespace hw::ui
