#pragma once
// The File menu's export: the node list's rows as shown, to CSV or JSON by the file's suffix.
#include <QString>
#include <vector>

#include "model/records.h"

class QWidget;

namespace hw {
class CDataTree;
}

namespace hw::ui {

// Writes the nodes of ids, in that order, to path: JSON for a ".json" suffix, CSV otherwise.
// The file is replaced whole or not at all. Returns the reason of a failure, or empty.
QString ExportNodes(const CDataTree& tree, const std::vector<RecordId>& ids, const QString& path);

// Asks for the file (a save dialog starting in the folder of the latest export, which the
// window's section of the settings file at iniPath keeps), writes it, and tells of a failure
// in a box.
void RunNodeExport(QWidget* parent, const CDataTree& tree, const std::vector<RecordId>& ids,
                   const QString& iniPath);

}  // namespace hw::ui
