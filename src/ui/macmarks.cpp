#include "ui/macmarks.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStyle>

#include "model/datatree.h"
#include "ui/plaintext.h"
#include "ui/uitext.h"
#include "vendor/vendorregistry.h"

namespace hw::ui {

QString MakerCellText(std::string_view mac) {
  return Qs(ShownMakerText(CVendorRegistry::Shared().Table(), mac));
}

bool IsRandomMac(std::string_view mac) {
  std::optional<uint64_t> bits = ParseMac48(mac);
  return bits && IsLocallyAdministered(*bits);
}

QString RandomMacToolTip() {
  return Tr("MacMarks",
            "ローカル管理のMACアドレスです（スマートフォンやノートPCがネットワークごとに作る"
            "ランダムなアドレス）。このノードはMACアドレスを変えることがあるため、"
            "アドレスが変わったときにMACアドレスで追跡できるとは限りません。");
}

int SharedMacCount(const CNodeTree& nodes, const CItemNode& node) {
  if (node.macAddress.empty()) return 0;
  return nodes.CountByMac(node.macAddress) - 1;
}

QString SharedMacToolTip(const CNodeTree& nodes, const CItemNode& node) {
  QStringList others;
  for (const CItemNode* other : nodes.CollectByMac(node.macAddress))
    if (other != &node) others << FieldQs(other->ipAddress);
  // The addresses are the profile's texts, so the tooltip is kept from reading as HTML.
  return PlainToolTip(
      Tr("MacMarks",
         "このMACアドレスは他のノード（%1）にもあります。アドレスが変わったノードの古い項目が"
         "残っているのかもしれません。ノード詳細ダイアログで「DHCPによるアドレス割付ノード」を"
         "オンにすると、MACアドレスで追跡して一つの項目にまとめます。")
          .arg(others.join(", ")));
}

QVariant MacCellRole(std::string_view mac, int column, int role, int sharedWith,
                     const QString& sharedToolTip) {
  const bool shared = sharedWith > 0 && column == kMacColumn;
  const bool random = column == kMakerColumn && IsRandomMac(mac);
  if (!shared && !random) return {};
  switch (role) {
    case Qt::ToolTipRole: return shared ? sharedToolTip : RandomMacToolTip();
    case Qt::ForegroundRole: return QBrush(shared ? QColor(0xB0, 0x20, 0x20) : QColor(0x80, 0x60, 0x00));
    case Qt::FontRole: {
      QFont font;
      font.setItalic(random);
      font.setBold(shared);
      return font;
    }
    case Qt::DecorationRole:
      return shared ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : QVariant();
    default: return {};
  }
}

}  // namespace hw::ui
