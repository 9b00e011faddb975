#pragma once
// Recording one ARP reply in the profile: known nodes are marked up, DHCP nodes follow their
// MAC to the new address, anything else becomes a new node. The watch mode applies the same
// DHCP and new-node rules to its replies. While a watch runs (watching) the nodes it watches
// keep the states it gives them; their rows show those.
#include <optional>
#include <string>
#include <vector>

#include "model/datatree.h"
#include "model/ipv6addresses.h"
#include "net/ipv6frames.h"

namespace hw {

struct MovedNode {
  CItemNode* node = nullptr;
  std::string oldAddress;  // as the record held it (code page 932)
};

struct DhcpFollowing {
  std::vector<MovedNode> moved;
  bool fixedNodeElsewhere = false;  // a node with the MAC that is not DHCP-flagged
};

// Moves every DHCP-flagged node of nodes to ip, logging each change (rc::DhcpAddressChanged) and
// marking it up; notes whether a fixed-address node carries the MAC as well.
DhcpFollowing FollowDhcpNodes(CDataTree& store, const std::vector<CItemNode*>& nodes,
                              const std::string& ip, bool watching);

// Lists a new node (new-node list, container) and adopts it into the profile.
CItemNewNode* RecordNewNode(CDataTree& store, const std::string& ip, const std::string& mac);

struct ScanReplyRecord {
  std::vector<CItemNode*> up;      // known nodes at the replying address, marked up
  std::vector<MovedNode> moved;    // DHCP nodes moved to it
  CItemNewNode* newNode = nullptr; // the new node the reply yielded
};

// The scan's rule for one reply (ip and mac as text).
ScanReplyRecord RecordScanReply(CDataTree& store, const std::string& ip, const std::string& mac,
                                bool watching);

// A sender heard outside a sweep that no node at its address answers for (withMac: the nodes
// with its MAC): the DHCP nodes among them follow it to the address; otherwise the pair is
// listed as a new node, once, as a host answering for a known node's address under a MAC of
// its own does so every time it is heard.
struct HeardRecord {
  std::vector<MovedNode> moved;
  bool listed = false;  // a new node was listed
};
HeardRecord RecordHeardSender(CDataTree& store, const std::vector<CItemNode*>& withMac,
                              const std::string& ip, const std::string& mac, bool watching);

// An IPv6 address heard from a MAC belongs to the nodes with that MAC; a MAC no node has
// becomes an IPv6-only node of its own (empty IPv4 address). A node keeps at most
// kMaxIpv6Addresses; the address text is kept as given (compressed form).
enum class Ipv6Recorded { Known, Added, NewNode };
Ipv6Recorded RecordIpv6Neighbour(CDataTree& store, const std::string& mac, const std::string& address);

// A neighbour heard on the wire, recorded as above. When its address was not known: what a
// front end tells of it (texts; ipv4 empty for an IPv6-only node).
struct Ipv6Heard {
  std::string ipv4;
  std::string mac;
  std::string address;
};
std::optional<Ipv6Heard> RecordHeardNeighbour(CDataTree& store, const Ipv6Neighbour& neighbour);

// A new node with this address and MAC is listed.
bool ListedAsNew(const CDataTree& store, const std::string& ip, const std::string& mac);

// What recording the reply leaves behind is there: a node with the MAC at the address, or a
// new node listed with both.
bool ReplyRecorded(const CDataTree& store, const std::string& ip, const std::string& mac);

// The log detail of a DHCP node's move (UTF-8).
std::string DhcpMoveDetail(const CItemNode& node, const std::string& oldAddress,
                           const std::string& newAddress);

}  // namespace hw
