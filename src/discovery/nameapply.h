#pragma once
// Applying one name entry of a node-status answer to the node and new node at that address.
#include <optional>
#include <string>

#include "discovery/nodestatus.h"
#include "model/datatree.h"

namespace hw {

struct AppliedName {
  std::string name;
  bool group = false;  // a workgroup/domain name, else the computer name
  CItemNode* node = nullptr;
  CItemNewNode* newNode = nullptr;
};

// Only entries with suffix 0x00 are used. None when the entry was ignored or no node has that
// address; otherwise the records were updated, their rows refreshed and, for a group name,
// the workgroup found or created.
std::optional<AppliedName> ApplyNameEntry(CDataTree& store, const std::string& address,
                                          const NameEntry& entry);

// Sets the host name (UTF-8 as the network sent it, cut to kHostNameMax code page 932 bytes)
// of the node and new node at that address and refreshes their rows. The name kept, or none when no node has that
// address.
std::optional<std::string> ApplyHostName(CDataTree& store, const std::string& address,
                                         const std::string& utf8Name);

}  // namespace hw
