#pragma once
// Common form of the report lists: whole-row highlight, no sorting, headers that are not
// buttons, fixed column widths.
#include <vector>

#include "ui/recordrowmodel.h"

class QTreeView;
class QTreeWidget;

namespace hw::ui {

void SetUpReportList(QTreeView* view);
void SetColumns(QTreeView* view, const std::vector<ColumnInfo>& columns);
// A list of widget items with the given columns.
void SetUpReportList(QTreeWidget* list, const std::vector<ColumnInfo>& columns);

// The rows of the view's selection, ascending.
std::vector<int> SelectedRows(const QTreeView* view);

}  // namespace hw::ui
