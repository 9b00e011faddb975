#include "ui/settingssheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ui/messagebox.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {

struct FieldSpec {
  const char* objectName;
  const char* group;  // nullptr: no group box
  const char* label;
  const char* unit;
  int maxLength;
};

QCheckBox* Flag(const char* name, const char* text, int32_t value, QWidget* parent) {
  auto* box = new QCheckBox(Qs(text), parent);
  box->setObjectName(name);
  box->setChecked(value != 0);
  return box;
}

QGroupBox* Group(const char* title, std::initializer_list<QWidget*> widgets, QWidget* parent) {
  auto* group = new QGroupBox(Qs(title), parent);
  auto* layout = new QVBoxLayout(group);
  for (QWidget* w : widgets) layout->addWidget(w);
  return group;
}

// Lays the fields out in their groups, one row each: label, field, unit.
std::array<QLineEdit*, 4> BuildFields(QWidget* page, const std::array<FieldSpec, 4>& specs,
                                      const std::array<std::string, 4>& values, bool digitsOnly) {
  std::array<QLineEdit*, 4> fields{};
  auto* column = new QVBoxLayout(page);
  QGridLayout* grid = nullptr;
  std::vector<QGridLayout*> grids;
  int labelWidth = 0;
  const char* currentGroup = "";
  for (size_t i = 0; i < specs.size(); ++i) {
    const FieldSpec& def = specs[i];
    bool sameGroup = grid && ((def.group == nullptr && currentGroup == nullptr) ||
                              (def.group && currentGroup && std::string(def.group) == currentGroup));
    if (!sameGroup) {
      if (def.group) {
        auto* box = new QGroupBox(Qs(def.group), page);
        column->addWidget(box);
        grid = new QGridLayout(box);
      } else {
        grid = new QGridLayout;
        column->addLayout(grid);
      }
      grid->setColumnStretch(3, 1);
      grids.push_back(grid);
      currentGroup = def.group;
    }
    auto* field = new QLineEdit(Qs(values[i]), page);
    field->setObjectName(def.objectName);
    field->setMaxLength(def.maxLength);
    field->setFixedWidth(64);
    field->setAlignment(Qt::AlignRight);
    if (digitsOnly)
      field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
    int row = grid->rowCount();
    auto* label = new QLabel(Qs(def.label), page);
    labelWidth = std::max(labelWidth, label->sizeHint().width());
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(new QLabel(Qs(def.unit), page), row, 2);
    fields[i] = field;
  }
  // The fields of every group line up under each other.
  for (QGridLayout* g : grids) g->setColumnMinimumWidth(0, labelWidth);
  column->addStretch(1);
  return fields;
}

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

CStartupPage::CStartupPage(const Settings& s, QWidget* parent) : QWidget(parent) {
  hideIfcfg_ = Flag("hideIfcfg", "ネットワークI/F選択画面を表示しない", s.hideIfcfg, this);
  hideStatbar_ = Flag("hideStatbar", "ステータスバーを表示しない", s.hideStatbar, this);
  execScan_ = Flag("execScan", "ネットワークスキャンを実行する", s.execScan, this);
  execWatching_ = Flag("execWatching", "監視モードにする", s.execWatching, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group("表示設定", {hideIfcfg_, hideStatbar_}, this));
  layout->addWidget(Group("動作設定", {execScan_, execWatching_}, this));
  layout->addStretch(1);
}

void CStartupPage::Read(Settings& s) const {
  s.hideIfcfg = hideIfcfg_->isChecked() ? 1 : 0;
  s.hideStatbar = hideStatbar_->isChecked() ? 1 : 0;
  s.execScan = execScan_->isChecked() ? 1 : 0;
  s.execWatching = execWatching_->isChecked() ? 1 : 0;
}

CCommunicationPage::CCommunicationPage(const SettingsFields& f, QWidget* parent) : CNumericPage(parent) {
  fields_ = BuildFields(this,
                        {{{"arpDelay", "ネットワークスキャン", "ARP送信間隔", "ミリ秒 (10～1000)", 4},
                          {"pscanMaxThreads", "TCPポートスキャン", "最大スレッド数", "スレッド (5～60)", 2},
                          {"pscanTout", "TCPポートスキャン", "タイムアウト", "ミリ秒 (500～3000)", 4},
                          {"wolPort", "WakeOnLAN", "UDPポート番号", "(1～65535)", 5}}},
                        {f.arpDelay, f.pscanMaxThreads, f.pscanTout, f.wolPort}, true);
}

void CCommunicationPage::Read(SettingsFields& f) const {
  f.arpDelay = Text(fields_[0]);
  f.pscanMaxThreads = Text(fields_[1]);
  f.pscanTout = Text(fields_[2]);
  f.wolPort = Text(fields_[3]);
}

CWatchPage::CWatchPage(const SettingsFields& f, const Settings& s, QWidget* parent) : CNumericPage(parent) {
  fields_ = BuildFields(this,
                        {{{"idleTime", nullptr, "アイドル時間", "秒 (1～600)", 3},
                          {"offlineCnt", nullptr, "オフライン判定までの周回数", "回 (2～10)", 2},
                          {"connTout", "TCPサービスの監視設定", "コネクトのタイムアウト", "ミリ秒 (500～3000)", 4},
                          {"recvTout", "TCPサービスの監視設定", "受信タイムアウト", "ミリ秒 (500～3000)", 4}}},
                        {f.idleTime, f.offlineCnt, f.connTout, f.recvTout}, false);
  notifications_ = Flag("showNotifications", "デスクトップ通知を表示する", !s.hideNotifications, this);
  metrics_ = Flag("metrics", "Prometheus メトリクスを公開する", s.metrics, this);
  metricsAddress_ = new QLineEdit(QString::fromStdString(s.metricsAddress), this);
  metricsAddress_->setObjectName("metricsAddress");
  metricsAddress_->setMaxLength(64);
  metricsPort_ = new QSpinBox(this);
  metricsPort_->setObjectName("metricsPort");
  metricsPort_->setRange(1, 65535);
  metricsPort_->setValue(s.metricsPort >= 1 && s.metricsPort <= 65535 ? s.metricsPort : Settings{}.metricsPort);
  auto* endpoint = new QHBoxLayout;
  endpoint->addWidget(new QLabel(Qs("アドレス"), this));
  endpoint->addWidget(metricsAddress_, 1);
  endpoint->addWidget(new QLabel(Qs("ポート"), this));
  endpoint->addWidget(metricsPort_);
  auto update = [this] {
    metricsAddress_->setEnabled(metrics_->isChecked());
    metricsPort_->setEnabled(metrics_->isChecked());
  };
  connect(metrics_, &QCheckBox::toggled, this, update);
  update();
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->insertWidget(column->count() - 1, notifications_);  // above the closing stretch
  column->insertWidget(column->count() - 1, metrics_);
  column->insertLayout(column->count() - 1, endpoint);
}

void CWatchPage::ReadFlags(Settings& s) const {
  s.hideNotifications = notifications_->isChecked() ? 0 : 1;
  s.metrics = metrics_->isChecked() ? 1 : 0;
  s.metricsAddress = metricsAddress_->text().trimmed().toStdString();
  if (s.metricsAddress.empty()) s.metricsAddress = Settings{}.metricsAddress;
  s.metricsPort = metricsPort_->value();
}

void CWatchPage::Read(SettingsFields& f) const {
  f.idleTime = Text(fields_[0]);
  f.offlineCnt = Text(fields_[1]);
  f.connTout = Text(fields_[2]);
  f.recvTout = Text(fields_[3]);
}

CSettingsSheet::CSettingsSheet(const Settings& current, QWidget* parent)
    : QDialog(parent), result_(current) {
  setObjectName("settingsSheet");
  setWindowTitle("動作設定");
  SettingsFields fields = FieldsFromSettings(current);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("settingsPages");
  startup_ = new CStartupPage(current, pages_);
  comm_ = new CCommunicationPage(fields, pages_);
  watch_ = new CWatchPage(fields, current, pages_);
  pages_->addTab(startup_, "起動時の設定");
  pages_->addTab(comm_, "通信設定");
  pages_->addTab(watch_, "監視設定");
  // Only the pages the operator has seen are checked and taken over.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    commShown_ |= index == int(SettingsPage::Communication);
    watchShown_ |= index == int(SettingsPage::Watch);
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
  connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  resize(400, 330);
}

CNumericPage* CSettingsSheet::NumericPage(SettingsPage page) const {
  return page == SettingsPage::Communication ? static_cast<CNumericPage*>(comm_) : watch_;
}

void CSettingsSheet::accept() {
  SettingsFields fields;
  comm_->Read(fields);
  watch_->Read(fields);
  if (std::optional<FieldError> error = ValidateSettingsFields(fields, commShown_, watchShown_)) {
    pages_->setCurrentIndex(int(error->page));
    QLineEdit* field = NumericPage(error->page)->Field(error->field);
    field->setFocus();
    field->selectAll();
    ShowMessageBox({this, error->message, "入力範囲エラー", MessageIcon::Warning, MessageButtons::Ok});
    return;
  }
  Settings s = result_;
  startup_->Read(s);
  watch_->ReadFlags(s);
  ApplySettingsFields(fields, commShown_, watchShown_, s);
  result_ = s;
  QDialog::accept();
}

}  // namespace hw::ui
