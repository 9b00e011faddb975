#pragma once
// The output view: the output log, the new nodes of the latest scan, the latest port scan's
// open ports and the watch status of the selected node, one tab each.
#include <QTabWidget>
#include <QTreeView>
#include <functional>
#include <string>

#include "model/records.h"
#include "ui/recordrowmodel.h"

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace hw {
class CDataTree;
}

namespace hw::ui {

inline constexpr int kTabOutput = 0;
inline constexpr int kTabNewNodes = 1;
inline constexpr int kTabPortScan = 2;
inline constexpr int kTabWatchStatus = 3;
inline constexpr int kTabHistory = 4;

// One row per new node of the store, following its announcements.
class CNewNodeListModel : public CRecordRowModel<CItemNewNode> {
 public:
  CNewNodeListModel(const CDataTree& tree, QObject* parent);

 protected:
  const CItemNewNode* Resolve(RecordId id) const override;
  QString CellText(const CItemNewNode& node, int column) const override;
  QIcon CellIcon(const CItemNewNode& node, const Row& row, int column) const override;
  QVariant CellData(const CItemNewNode& node, int column, int role) const override;

 private:
  void AppendAll();

  const CDataTree& tree_;
};

// The new-node list; its Delete key drops the selected rows from the list and the container.
class CNewNodeListView : public QTreeView {
 public:
  CNewNodeListView(CDataTree& tree, QWidget* parent);

  int RowCount() { return model_->RowCount(); }
  const CItemNewNode* NodeAt(int row) { return model_->RecordAt(row); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void DeleteSelected();
  CDataTree& tree_;
  CNewNodeListModel* model_;
};

class COutputView : public QTabWidget {
 public:
  COutputView(CDataTree& tree, QWidget* parent);

  // The log keeps its latest lines; older ones are trimmed.
  static constexpr int kMaxLogLines = 5000;
  void AppendLog(const std::string& utf8);
  void SetLogText(const std::string& utf8);
  QString LogText() const;

  CNewNodeListView* NewNodeList() const { return newNodes_; }
  QTreeWidget* PortScanList() const { return portScan_; }
  QTreeWidget* WatchStatusList() const { return watchStatus_; }
  QPlainTextEdit* WatchText() const { return watchText_; }
  QTreeWidget* HistoryList() const { return history_; }
  // Lets a row of the watch status list stand for watch item `index` (of that port) of the
  // node with that id. The row keeps only these numbers; selecting it shows the item's
  // received text as the store holds it then, or nothing once the node or item has gone.
  static void SetWatchRowItem(QTreeWidgetItem* row, RecordId node, int index, uint16_t port);
  // Lists the watch status of the node (its ARP row, its enabled watch items) and makes it the
  // watch title node; an unwatched node lists nothing and says so below the list; without a
  // node nothing changes.
  void RefreshWatchStatus(const CItemNode* node);

  // The IP texts shown in the titles of tabs 2 and 3 ("***" until set).
  void SetPortScanTitleNode(const std::string& text);
  void SetWatchTitleNode(const std::string& text);
  const std::string& WatchTitleNode() const { return watchTitleNode_; }
  // The pane title for the current tab, at most 79 bytes.
  QString PaneTitle() const;
  // The title of the port-scan tab, whichever tab is current.
  QString PortScanTitle() const;
  void UpdatePaneTitle();
  // Receives the pane title whenever it changes.
  void SetTitleSink(std::function<void(const QString&)> sink) { titleSink_ = std::move(sink); }

 private:
  QWidget* BuildWatchPage();
  void ShowWatchRowText(QTreeWidgetItem* row);

  CDataTree& tree_;
  QPlainTextEdit* log_;
  CNewNodeListView* newNodes_;
  QTreeWidget* portScan_;
  QTreeWidget* watchStatus_;
  QPlainTextEdit* watchText_;
  QTreeWidget* history_;
  std::string portScanTitleNode_ = "***";
  std::string watchTitleNode_ = "***";
  std::function<void(const QString&)> titleSink_;
};

}  // namespace hw::ui
