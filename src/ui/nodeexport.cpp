#include "ui/nodeexport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <mutex>

#include "export/recordrows.h"
#include "model/datatree.h"
#include "ui/messagebox.h"
#include "ui/uitext.h"
#include "ui/windowlayout.h"
#include "vendor/vendorregistry.h"

namespace hw::ui {

namespace {

constexpr char kCsvFilter[] = "CSV (*.csv)";
constexpr char kJsonFilter[] = "JSON (*.json)";

}  // namespace

QString ExportNodes(const CDataTree& tree, const std::vector<RecordId>& ids, const QString& path) {
  const ExportFormat format =
      path.endsWith(".json", Qt::CaseInsensitive) ? ExportFormat::Json : ExportFormat::Csv;
  std::string text;
  // Watch mode's workers write the states while the rows are written.
  tree.ReadLocked([&] {
    CRecordWriter writer(format, NodeExportKeys(), [&text](const std::string& s) { text += s; });
    const CVendorTable* vendors = CVendorRegistry::Shared().Table();
    for (RecordId id : ids)
      if (const CItemNode* node = tree.nodes.FindById(id)) writer.Write(NodeExportValues(*node, vendors));
  });
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit())
    return file.errorString();
  return {};
}

void RunNodeExport(QWidget* parent, const CDataTree& tree, const std::vector<RecordId>& ids,
                   const QString& iniPath) {
  QString filter = kCsvFilter;
  const QDir folder(ReadExportFolder(iniPath));  // the working directory when none is kept
  QString path = QFileDialog::getSaveFileName(parent, Tr("NodeExport", "エクスポート"), folder.filePath("nodes.csv"),
                                              QString(kCsvFilter) + ";;" + kJsonFilter, &filter);
  if (path.isEmpty()) return;
  WriteExportFolder(iniPath, QFileInfo(path).absolutePath());
  // A name without a known suffix takes the chosen type's.
  if (!path.endsWith(".csv", Qt::CaseInsensitive) && !path.endsWith(".json", Qt::CaseInsensitive))
    path += filter == kJsonFilter ? ".json" : ".csv";
  QString error = ExportNodes(tree, ids, path);
  if (error.isEmpty()) return;
  ShowMessageBox({parent, Tr("NodeExport", "ファイルに書き込めませんでした: %1\n%2").arg(path, error).toStdString(),
                  Tr("NodeExport", "エクスポート").toStdString(), MessageIcon::Error, MessageButtons::Ok});
}

}  // namespace hw::ui
