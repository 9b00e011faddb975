#include "ui/windowlayout.h"

#include <QSettings>

#include "core/result.h"
#include "core/settings.h"

namespace hw::ui {

namespace {

constexpr char kSection[] = "Window";
constexpr int kMaxColumns = 32;
constexpr int kMaxWidth = 10000;

std::optional<double> Share(const QSettings& ini, const char* key) {
  bool ok = false;
  double share = ini.value(key).toDouble(&ok);
  if (!ok || !(share > 0.02 && share < 0.98)) return std::nullopt;
  return share;
}

std::optional<bool> Flag(const QSettings& ini, const char* key) {
  const QString text = ini.value(key).toString();
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

// "110,110,130": every width a whole number from 0 (hidden) to kMaxWidth, or no list at all.
QList<int> Widths(const QSettings& ini, const char* key) {
  QVariant value = ini.value(key);
  const QStringList parts = value.typeId() == QMetaType::QStringList
                                ? value.toStringList()
                                : value.toString().split(',', Qt::SkipEmptyParts);
  QList<int> widths;
  for (const QString& part : parts) {
    bool ok = false;
    int width = part.trimmed().toInt(&ok);
    if (!ok || width < 0 || width > kMaxWidth || widths.size() >= kMaxColumns) return {};
    widths << width;
  }
  return widths;
}

QString WidthsText(const QList<int>& widths) {
  QStringList parts;
  for (int w : widths) parts << QString::number(w);
  return parts.join(',');
}

}  // namespace

WindowLayout ReadWindowLayout(const QString& iniPath) {
  QSettings ini(iniPath, QSettings::IniFormat);
  ini.beginGroup(kSection);
  WindowLayout layout;
  layout.geometry = QByteArray::fromBase64(ini.value("Geometry").toString().toLatin1());
  layout.columnShare = Share(ini, "ColumnShare");
  layout.rowShare = Share(ini, "RowShare");
  layout.nodeListWidths = Widths(ini, "NodeListColumns");
  layout.newNodeListWidths = Widths(ini, "NewNodeListColumns");
  layout.toolbar = Flag(ini, "Toolbar");
  layout.output = Flag(ini, "Output");
  return layout;
}

bool WriteWindowLayout(const QString& iniPath, const WindowLayout& layout) {
  QSettings ini(iniPath, QSettings::IniFormat);
  ini.beginGroup(kSection);
  ini.setValue("Geometry", QString::fromLatin1(layout.geometry.toBase64()));
  if (layout.columnShare) ini.setValue("ColumnShare", QString::number(*layout.columnShare, 'f', 4));
  if (layout.rowShare) ini.setValue("RowShare", QString::number(*layout.rowShare, 'f', 4));
  ini.setValue("NodeListColumns", WidthsText(layout.nodeListWidths));
  ini.setValue("NewNodeListColumns", WidthsText(layout.newNodeListWidths));
  if (layout.toolbar) ini.setValue("Toolbar", *layout.toolbar ? "1" : "0");
  if (layout.output) ini.setValue("Output", *layout.output ? "1" : "0");
  ini.endGroup();
  return CommitSettings(ini) == rc::Ok;
}

QString ReadExportFolder(const QString& iniPath) {
  QSettings ini(iniPath, QSettings::IniFormat);
  return ini.value(QString(kSection) + "/ExportFolder").toString();
}

bool WriteExportFolder(const QString& iniPath, const QString& folder) {
  QSettings ini(iniPath, QSettings::IniFormat);
  ini.setValue(QString(kSection) + "/ExportFolder", folder);
  return CommitSettings(ini) == rc::Ok;
}

}  // namespace hw::ui
