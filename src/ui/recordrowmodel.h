#pragma once
// A report list's rows over records it does not own. A row keeps its record's id and looks
// the record up again whenever it needs a text, so a record that has gone leaves an empty row
// behind, never a dangling one. Appends are collected and inserted in one batch on the next
// turn of the event loop (or before any operation that reads the rows), so filling the list
// with thousands of nodes costs one insertion; cell texts are built only when a view asks for
// them. Rows come in record id order (the containers' order), so a record's row is found by
// binary search; a list filled out of that order keeps an index from id to first row instead.
#include <QAbstractTableModel>
#include <QIcon>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "model/records.h"
#include "ui/macmarks.h"
#include "ui/uitext.h"

namespace hw::ui {

struct ColumnInfo {
  const char* header;  // UTF-8, marked QT_TRANSLATE_NOOP("Columns", ...) and translated when shown
  int width;
  Qt::Alignment alignment;
};

template <class Record>
class CRecordRowModel : public QAbstractTableModel {
 public:
  struct Row {
    RecordId id;
    int image;  // per-row image index, -1 for none
  };

  explicit CRecordRowModel(std::vector<ColumnInfo> columns, QObject* parent = nullptr)
      : QAbstractTableModel(parent), columns_(std::move(columns)) {}

  const std::vector<ColumnInfo>& Columns() const { return columns_; }

  void Append(RecordId id, int image = -1) {
    const int row = static_cast<int>(rows_.size() + pending_.size());
    if (inIdOrder_ && row > 0 && id <= LastId()) {
      inIdOrder_ = false;
      IndexRows();
    }
    if (!inIdOrder_) firstRow_.emplace(id, row);
    pending_.push_back({id, image});
    if (!flushQueued_) {
      flushQueued_ = true;
      QTimer::singleShot(0, this, [this] { Flush(); });
    }
  }

  // Inserts the collected rows now.
  void Flush() {
    flushQueued_ = false;
    if (pending_.empty()) return;
    int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(pending_.size()) - 1);
    rows_.insert(rows_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    endInsertRows();
  }

  void Clear() {
    pending_.clear();
    firstRow_.clear();
    inIdOrder_ = true;
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
  }

  // Removes the rows given by index, in any order; each run of adjacent rows goes at once.
  void RemoveRows(std::vector<int> indices) {
    Flush();
    const int count = static_cast<int>(rows_.size());
    std::erase_if(indices, [count](int row) { return row < 0 || row >= count; });
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (size_t i = 0; i < indices.size();) {
      size_t j = i;
      while (j + 1 < indices.size() && indices[j + 1] == indices[j] - 1) ++j;
      const int first = indices[j], last = indices[i];
      beginRemoveRows({}, first, last);
      rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
      endRemoveRows();
      i = j + 1;
    }
    if (!inIdOrder_) IndexRows();
  }

  // The first row of the record, counting rows not yet inserted, or -1.
  int RowOf(RecordId id) const {
    if (!inIdOrder_) {
      auto it = firstRow_.find(id);
      return it == firstRow_.end() ? -1 : it->second;
    }
    if (int row = FindInOrder(rows_, id); row >= 0) return row;
    const int pending = FindInOrder(pending_, id);
    return pending < 0 ? -1 : static_cast<int>(rows_.size()) + pending;
  }

  RecordId IdAt(int row) {
    Flush();
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row].id : 0;
  }
  // The row's record as it is now, or none when it has gone.
  const Record* RecordAt(int row) { return Resolve(IdAt(row)); }

  int RowCount() {
    Flush();
    return static_cast<int>(rows_.size());
  }

  // row as RowOf gives it: a row still waiting for insertion takes the image silently.
  void SetImage(int row, int image) {
    const int shown = static_cast<int>(rows_.size());
    if (row < 0 || row >= shown + static_cast<int>(pending_.size())) return;
    if (row >= shown) {
      pending_[row - shown].image = image;
      return;
    }
    rows_[row].image = image;
    EmitRowChanged(row);
  }
  // Gives every row the image imageOf returns for its record id, with one change signal.
  void SetAllImages(const std::function<int(RecordId)>& imageOf) {
    for (Row& row : rows_) row.image = imageOf(row.id);
    for (Row& row : pending_) row.image = imageOf(row.id);
    EmitAllChanged();
  }
  int Image(int row) const { return rows_[row].image; }
  // The record id of an inserted row.
  RecordId RowId(int row) const { return rows_[row].id; }

  void EmitRowChanged(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size()))
      emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  }
  void EmitAllChanged() {
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return Tr("Columns", columns_[section].header);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columns_[section].alignment);
    return {};
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[index.row()];
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(columns_[index.column()].alignment | Qt::AlignVCenter);
    const Record* record = Resolve(row.id);
    if (!record) return {};
    if (role == Qt::DisplayRole) return CellText(*record, index.column());
    if (role == Qt::DecorationRole) {
      QIcon icon = CellIcon(*record, row, index.column());
      return icon.isNull() ? CellData(*record, index.column(), role) : icon;
    }
    return CellData(*record, index.column(), role);
  }

 protected:
  // The live record of that id, or none.
  virtual const Record* Resolve(RecordId id) const = 0;
  virtual QString CellText(const Record& record, int column) const = 0;
  virtual QIcon CellIcon(const Record& record, const Row& row, int column) const = 0;
  // The other roles of a cell (tooltip, colour, font, a mark where it has no icon).
  virtual QVariant CellData(const Record&, int /*column*/, int /*role*/) const { return {}; }

 private:
  RecordId LastId() const { return pending_.empty() ? rows_.back().id : pending_.back().id; }
  static int FindInOrder(const std::vector<Row>& rows, RecordId id) {
    auto it = std::lower_bound(rows.begin(), rows.end(), id, [](const Row& r, RecordId value) { return r.id < value; });
    return it != rows.end() && it->id == id ? static_cast<int>(it - rows.begin()) : -1;
  }
  void IndexRows() {
    firstRow_.clear();
    const int shown = static_cast<int>(rows_.size());
    for (int row = shown + static_cast<int>(pending_.size()); row-- > 0;)
      firstRow_[row < shown ? rows_[row].id : pending_[row - shown].id] = row;
  }

  std::vector<ColumnInfo> columns_;
  std::vector<Row> rows_;
  std::vector<Row> pending_;
  bool inIdOrder_ = true;  // every row's id above the one before it
  std::unordered_map<RecordId, int> firstRow_;  // only when not: over rows_ followed by pending_
  bool flushQueued_ = false;
};

// The address columns that known and new nodes share: IP, MAC, maker, computer name, workgroup.
inline constexpr int kAddressColumnCount = 5;
template <class Node>
QString AddressCellText(const Node& node, int column) {
  switch (column) {
    case 0: return FieldQs(node.ipAddress);
    case 1: return FieldQs(node.macAddress);
    case 2: return MakerCellText(node.macAddress);
    case 3: return FieldQs(node.computerName);
    case 4: return FieldQs(node.workgroup);
    default: return {};
  }
}

}  // namespace hw::ui
