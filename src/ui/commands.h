#pragma once
// Command identifiers of the menus, the toolbar and the node list's context menu.

namespace hw::ui::cmd {

inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int AppExit = 57665;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int ViewInterfaceBar = 32778;
inline constexpr int ViewOutput = 32779;
inline constexpr int NodeDetail = 32788;
inline constexpr int Ping = 32785;
inline constexpr int PortScan = 32790;
inline constexpr int Remote = 32786;
inline constexpr int WakeOnLan = 32792;
inline constexpr int SharedFolder = 32797;
inline constexpr int DeleteNode = 32806;
inline constexpr int Scan = 32807;
inline constexpr int Watch = 32808;
inline constexpr int ServiceList = 32794;
inline constexpr int Settings = 32811;
inline constexpr int About = 57664;
inline constexpr int Export = 32830;
inline constexpr int ArpGuard = 32831;

// The node commands in menu order: the node list carries them out.
inline constexpr int kNodeCommands[] = {NodeDetail, Ping, PortScan, Remote,
                                        WakeOnLan, SharedFolder, DeleteNode};

}  // namespace hw::ui::cmd
