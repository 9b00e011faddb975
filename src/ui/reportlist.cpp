#include "ui/reportlist.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

namespace hw::ui {

void SetUpReportList(QTreeView* view) {
  view->setRootIsDecorated(false);
  view->setItemsExpandable(false);
  view->setUniformRowHeights(true);  // keeps long lists fast
  view->setAllColumnsShowFocus(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSortingEnabled(false);
  view->setIconSize(QSize(16, 16));
  view->header()->setSectionsClickable(false);
  view->header()->setSectionsMovable(false);
  view->header()->setStretchLastSection(false);
  view->header()->setMinimumSectionSize(16);  // the status column is 17 pixels wide
}

namespace {

// The widths are set for the Japanese headers; a translated one gets the room it needs.
int ColumnWidth(const QTreeView* view, const ColumnInfo& column) {
  const QString shown = Tr("Columns", column.header);
  if (shown == QString::fromUtf8(column.header)) return column.width;
  constexpr int kPadding = 16;  // the header's margins and separator
  return std::max(column.width, view->header()->fontMetrics().horizontalAdvance(shown) + kPadding);
}

}  // namespace

void SetColumns(QTreeView* view, const std::vector<ColumnInfo>& columns) {
  for (size_t i = 0; i < columns.size(); ++i) view->header()->resizeSection(int(i), ColumnWidth(view, columns[i]));
}

void SetUpReportList(QTreeWidget* list, const std::vector<ColumnInfo>& columns) {
  SetUpReportList(static_cast<QTreeView*>(list));
  list->setColumnCount(static_cast<int>(columns.size()));
  QStringList headers;
  for (const ColumnInfo& c : columns) headers << Tr("Columns", c.header);
  list->setHeaderLabels(headers);
  for (size_t i = 0; i < columns.size(); ++i)
    list->headerItem()->setTextAlignment(int(i), columns[i].alignment | Qt::AlignVCenter);
  SetColumns(list, columns);
}

std::vector<int> SelectedRows(const QTreeView* view) {
  std::vector<int> rows;
  if (!view->selectionModel()) return rows;
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace hw::ui
