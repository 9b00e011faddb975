#pragma once
// What the lists show about a node's MAC beyond its text: the maker of its block, the mark of
// a locally administered (randomised) MAC, and the mark of a MAC that several nodes share.
#include <QString>
#include <QVariant>
#include <string_view>

namespace hw {
class CItemNode;
class CNodeTree;
}

namespace hw::ui {

// The maker cell: the registered holder, "ランダムMAC", or empty.
QString MakerCellText(std::string_view mac);
bool IsRandomMac(std::string_view mac);
QString RandomMacToolTip();

// The other nodes of the tree with this node's MAC text (none for an empty MAC).
int SharedMacCount(const CNodeTree& nodes, const CItemNode& node);
QString SharedMacToolTip(const CNodeTree& nodes, const CItemNode& node);

// The extra roles of the MAC and maker cells (tooltip, colour, font, mark) of a MAC; invalid
// for a cell that has nothing to say. sharedWith counts the other nodes with that MAC.
QVariant MacCellRole(std::string_view mac, int column, int role, int sharedWith,
                     const QString& sharedToolTip);

// The MAC and maker columns of the lists.
inline constexpr int kMacColumn = 1;
inline constexpr int kMakerColumn = 2;

}  // namespace hw::ui
