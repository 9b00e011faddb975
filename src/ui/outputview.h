#pragma once
// The output view: the output log, the new nodes of the latest scan, the latest port scan's
// open ports and the watch status of the selected node, one tab each.
#include <QTabWidget>
#include <QTreeView>
#include <functional>
#include <string>

#include "core/views.h"
#include "model/records.h"
#include "ui/recordrowmodel.h"

class QPlainTextEdit;
class QTreeWidget;

namespace hw {
class CDataTree;
}

namespace hw::ui {

inline constexpr int kTabOutput = 0;
inline constexpr int kTabNewNodes = 1;
inline constexpr int kTabPortScan = 2;
inline constexpr int kTabWatchStatus = 3;

class CNewNodeListModel : public CRecordRowModel<CItemNewNode> {
 public:
  explicit CNewNodeListModel(QObject* parent);

 protected:
  QString CellText(const CItemNewNode& node, int column) const override;
  QIcon CellIcon(const Row& row, int column) const override;
};

// The new-node list; its Delete key drops the selected rows from the list and the container.
class CNewNodeListView : public QTreeView, public INewNodeListView {
 public:
  CNewNodeListView(CDataTree& tree, QWidget* parent);
  ~CNewNodeListView() override;

  void DeleteAllRows() override;
  void AppendRow(CItemNewNode* node) override;
  void RefreshRow(CItemNewNode* node) override;
  int RowCount() { return model_->RowCount(); }
  CItemNewNode* NodeAt(int row) { return model_->RecordAt(row); }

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

  // The IP texts shown in the titles of tabs 2 and 3 ("***" until set).
  void SetPortScanTitleNode(const std::string& text);
  void SetWatchTitleNode(const std::string& text);
  // The pane title for the current tab, at most 79 bytes.
  QString PaneTitle() const;
  // The title of the port-scan tab, whichever tab is current.
  QString PortScanTitle() const;
  void UpdatePaneTitle();
  // Receives the pane title whenever it changes.
  void SetTitleSink(std::function<void(const QString&)> sink) { titleSink_ = std::move(sink); }

 private:
  QWidget* BuildWatchPage();

  QPlainTextEdit* log_;
  CNewNodeListView* newNodes_;
  QTreeWidget* portScan_;
  QTreeWidget* watchStatus_;
  QPlainTextEdit* watchText_;
  std::string portScanTitleNode_ = "***";
  std::string watchTitleNode_ = "***";
  std::function<void(const QString&)> titleSink_;
};

}  // namespace hw::ui
