#include "ui/aboutdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/translation.h"
#include "core/version.h"
#include "ui/icons.h"

namespace hw::ui {

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("aboutDialog");
  setWindowTitle(Tr("AboutDialog", "バージョン情報"));
  auto* icon = new QLabel(this);
  icon->setPixmap(Icon(IconId::App).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);
  auto* version = new QLabel(QStringLiteral("- Hostwarden -\nVersion β%1").arg(kVersion), this);
  version->setObjectName("aboutVersion");
  auto* note = new QLabel(Tr("AboutDialog", "LAN のノード台帳と監視\nQt %1").arg(qVersion()), this);
  note->setForegroundRole(QPalette::PlaceholderText);
  auto* texts = new QVBoxLayout;
  texts->addWidget(version);
  texts->addSpacing(6);
  texts->addWidget(note);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(10);
  top->addLayout(texts, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(280);
}

}  // namespace hw::ui
