#pragma once
#include <QDialog>

namespace hw::ui {

// The About box: program icon, name and version.
class CAboutDialog : public QDialog {
 public:
  explicit CAboutDialog(QWidget* parent);
};

}  // namespace hw::ui
