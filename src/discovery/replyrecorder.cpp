#include "discovery/replyrecorder.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/globaldata.h"
#include "core/result.h"
#include "core/translation.h"
#include "net/addresstext.h"

namespace hw {
namespace {

// Outside a watch a reply is all there is to know of a node, so the node keeps it as its
// state: its row and every later fill of the list show it up alike, until a watch starts.
// The reply's time is kept either way: a node seen only by scans shows when it last answered.
void MarkAnswered(CDataTree& store, const CItemNode& node, bool watching) {
  WatchStatus status = WatchStatus::Up;
  const int64_t now = std::time(nullptr);
  store.EditNode(node.recordId, [&](CItemNode& n) {
    n.lastArpReply = now;
    if (!watching || n.watchEnabled != 1) n.watchState = NodeState::Up;
    status = NodeWatchStatus(n);
  });
  store.AnnounceWatchStatus(node.recordId, status);
}

// The DHCP nodes among withMac follow the MAC to ip; true when the pair is a new node all the
// same (no node has the MAC, or a fixed-address one has it elsewhere).
bool FollowedOrNew(CDataTree& store, const std::vector<CItemNode*>& withMac, const std::string& ip,
                   bool watching, std::vector<MovedNode>& moved) {
  // A node known by its IPv6 addresses alone has no address to move from.
  std::vector<CItemNode*> withAddress;
  for (CItemNode* node : withMac)
    if (!node->ipAddress.empty()) withAddress.push_back(node);
  if (withAddress.empty()) return true;
  DhcpFollowing following = FollowDhcpNodes(store, withAddress, ip, watching);
  moved = std::move(following.moved);
  return following.fixedNodeElsewhere;
}

}  // namespace

std::string DhcpMoveDetail(const CItemNode& node, const std::string& oldAddress,
                           const std::string& newAddress) {
  return Tr("ReplyRecorder", "%1(%2) のIPが %3 から %4 へ変更されました！")
      .arg(TrArg(PrintableLine(node.computerName)), TrArg(PrintableLine(node.macAddress)),
           TrArg(PrintableLine(oldAddress)), TrArg(PrintableLine(newAddress)))
      .toStdString();
}

DhcpFollowing FollowDhcpNodes(CDataTree& store, const std::vector<CItemNode*>& nodes,
                              const std::string& ip, bool watching) {
  DhcpFollowing result;
  for (CItemNode* node : nodes) {
    if (!node->dhcpAssigned) {
      result.fixedNodeElsewhere = true;
      continue;
    }
    MovedNode moved{node, std::string(node->ipAddress)};
    // Through the store: its lock keeps the watch snapshot whole, and the address index moves
    // with the node.
    store.SetNodeAddress(node->recordId, ip);
    RecordResult(rc::DhcpAddressChanged, DhcpMoveDetail(*node, moved.oldAddress, ip));
    MarkAnswered(store, *node, watching);
    result.moved.push_back(std::move(moved));
  }
  return result;
}

CItemNewNode* RecordNewNode(CDataTree& store, const std::string& ip, const std::string& mac) {
  auto record = std::make_unique<CItemNewNode>();
  record->ipAddress = ip;
  record->macAddress = mac;
  CItemNewNode* added = store.AddNewNode(std::move(record));
  // The IPv6 answers of a host may come before its ARP reply: the node they made takes the
  // address rather than stand beside a second node with the same MAC.
  for (CItemNode* node : store.nodes.CollectByMac(mac.c_str()))
    if (node->ipAddress.empty()) {
      store.SetNodeAddress(node->recordId, ip);
      MarkAnswered(store, *node, false);
      return added;
    }
  store.AdoptNewNode(*added);
  return added;
}

ScanReplyRecord RecordScanReply(CDataTree& store, const std::string& ip, const std::string& mac,
                                bool watching) {
  ScanReplyRecord record;
  std::vector<CItemNode*> withMac = store.nodes.CollectByMac(mac.c_str());
  for (CItemNode* node : withMac)
    if (node->ipAddress == ip) record.up.push_back(node);
  if (!record.up.empty()) {
    for (CItemNode* node : record.up) MarkAnswered(store, *node, watching);
    return record;
  }
  if (FollowedOrNew(store, withMac, ip, watching, record.moved))
    record.newNode = RecordNewNode(store, ip, mac);
  return record;
}

HeardRecord RecordHeardSender(CDataTree& store, const std::vector<CItemNode*>& withMac,
                              const std::string& ip, const std::string& mac, bool watching) {
  HeardRecord record;
  if (!FollowedOrNew(store, withMac, ip, watching, record.moved) || ListedAsNew(store, ip, mac))
    return record;
  RecordNewNode(store, ip, mac);
  record.listed = true;
  return record;
}

Ipv6Recorded RecordIpv6Neighbour(CDataTree& store, const std::string& mac, const std::string& address) {
  std::vector<CItemNode*> withMac = store.nodes.CollectByMac(mac.c_str());
  if (withMac.empty()) {
    auto node = std::make_unique<CItemNode>();
    node->macAddress = mac;
    node->ipv6Addresses.push_back(address);
    store.AddNode(std::move(node));
    return Ipv6Recorded::NewNode;
  }
  Ipv6Recorded result = Ipv6Recorded::Known;
  for (CItemNode* node : withMac) {
    const std::vector<std::string>& held = node->ipv6Addresses;
    if (std::find(held.begin(), held.end(), address) != held.end() || held.size() >= kMaxIpv6Addresses)
      continue;
    store.EditNode(node->recordId, [&](CItemNode& n) { n.ipv6Addresses.push_back(address); });
    result = Ipv6Recorded::Added;
  }
  return result;
}

std::optional<Ipv6Heard> RecordHeardNeighbour(CDataTree& store, const Ipv6Neighbour& neighbour) {
  Ipv6Heard heard{.mac = MacToText(neighbour.mac.data()), .address = Ipv6Text(neighbour.address)};
  if (RecordIpv6Neighbour(store, heard.mac, heard.address) == Ipv6Recorded::Known) return std::nullopt;
  const std::vector<CItemNode*> withMac = store.nodes.CollectByMac(heard.mac.c_str());
  if (!withMac.empty()) heard.ipv4 = withMac.front()->ipAddress;
  return heard;
}

bool ListedAsNew(const CDataTree& store, const std::string& ip, const std::string& mac) {
  for (const CItemNewNode* node : store.newNodes.Snapshot())
    if (ip == node->ipAddress && mac == node->macAddress) return true;
  return false;
}

bool ReplyRecorded(const CDataTree& store, const std::string& ip, const std::string& mac) {
  for (const CItemNode* node : store.nodes.CollectByMac(mac.c_str()))
    if (ip == node->ipAddress) return true;
  return ListedAsNew(store, ip, mac);
}

}  // namespace hw
