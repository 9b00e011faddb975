#pragma once
// The window's layout as the operator left it: geometry, the two splitters' shares, the lists'
// column widths and the view toggles that have no start-up setting of their own. Kept in the
// settings file under a section of its own, so the other sections' keys stay as they are.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace hw::ui {

struct WindowLayout {
  QByteArray geometry;                 // QWidget::saveGeometry; empty: the first start's size
  std::optional<double> columnShare;   // the node tree's share of the width
  std::optional<double> rowShare;      // the node list's share of the right column's height
  QList<int> nodeListWidths;           // empty: the columns' own widths
  QList<int> newNodeListWidths;
  std::optional<bool> toolbar;
  std::optional<bool> output;
};

// Reads the section; a missing file, section or key, and values out of range, leave the
// corresponding field unset.
WindowLayout ReadWindowLayout(const QString& iniPath);
// Writes the section, leaving the rest of the file as it is; false, with the failure recorded,
// when it could not be written.
bool WriteWindowLayout(const QString& iniPath, const WindowLayout& layout);

// The folder the latest export went to, in the same section; empty when none is kept. It is
// written at once, so a window that never closes cleanly still keeps it. A failed write is
// recorded.
QString ReadExportFolder(const QString& iniPath);
bool WriteExportFolder(const QString& iniPath, const QString& folder);

}  // namespace hw::ui
