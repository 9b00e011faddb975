#pragma once
// A node's IPv6 addresses as text: the one form they are kept in, the address shown and used
// first, and the space-separated list that the profile file and the record rows hold.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class CItemNode;

// The most IPv6 addresses a node keeps.
inline constexpr size_t kMaxIpv6Addresses = 16;

// The compressed form (as inet_ntop writes it) of an IPv6 address text; none for a text that
// is no plain IPv6 address (one with a zone, a prefix length or brackets is none).
std::optional<std::string> CanonicalIpv6(std::string_view text);

// fe80::/10; false for a text that is no IPv6 address.
bool IsLinkLocalIpv6(std::string_view text);

// The address shown first and used for commands: the first global or unique local one, else
// the first link-local one, else the first; none for no address.
const std::string* PreferredIpv6(const std::vector<std::string>& addresses);

// The node list's cell: the preferred address, then " (+N)" for the others.
std::string Ipv6CellText(const std::vector<std::string>& addresses);

// The preferred address's sixteen bytes, so that a sort orders addresses as numbers; empty
// (first) for no address.
std::string Ipv6SortKey(const std::vector<std::string>& addresses);

// The addresses separated by a space.
std::string JoinIpv6(const std::vector<std::string>& addresses);

// A space-separated list read back from outside: each IPv6 address in its compressed form and
// once, at most kMaxIpv6Addresses of them; anything else is dropped.
std::vector<std::string> SplitIpv6(std::string_view list);

// The address that ping and the remote command reach a node at: its IPv4 address, or for an
// IPv6-only node its preferred IPv6 address; empty when it has neither.
std::string NodeCommandAddress(const CItemNode& node);

}  // namespace hw
