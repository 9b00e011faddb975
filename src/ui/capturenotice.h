#pragma once
class QWidget;

namespace hw::ui {

// Without CAP_NET_RAW, one box says that scans and watches cannot run, which capability is
// missing and the command that grants it; true when it was shown.
bool NoticeMissingCapture(QWidget* parent);

}  // namespace hw::ui
