#include "ui/settingssheet.h"

#include <QCheckBox>
#include <QComboBox>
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

#include "core/result.h"
#include "ui/messagebox.h"
#include "ui/uitext.h"

namespace hw::ui {

namespace {

// The texts are marked for translation and translated where they are shown.
struct FieldSpec {
  const char* objectName;
  const char* group;  // nullptr: no group box
  const char* label;
  const char* unit;
  int maxLength;
};

QCheckBox* Flag(const char* name, const QString& text, int32_t value, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(value != 0);
  return box;
}

QGroupBox* Group(const QString& title, std::initializer_list<QWidget*> widgets, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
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
        auto* box = new QGroupBox(Tr("SettingsSheet", def.group), page);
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
    auto* label = new QLabel(Tr("SettingsSheet", def.label), page);
    labelWidth = std::max(labelWidth, label->sizeHint().width());
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(new QLabel(Tr("SettingsSheet", def.unit), page), row, 2);
    fields[i] = field;
  }
  // The fields of every group line up under each other.
  for (QGridLayout* g : grids) g->setColumnMinimumWidth(0, labelWidth);
  column->addStretch(1);
  return fields;
}

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

CStartupPage::CStartupPage(const Settings& s, LanguageChoice language, QWidget* parent) : QWidget(parent) {
  hideIfcfg_ = Flag("hideIfcfg", Tr("SettingsSheet", "ネットワークI/F選択画面を表示しない"), s.hideIfcfg, this);
  hideStatbar_ = Flag("hideStatbar", Tr("SettingsSheet", "ステータスバーを表示しない"), s.hideStatbar, this);
  execScan_ = Flag("execScan", Tr("SettingsSheet", "ネットワークスキャンを実行する"), s.execScan, this);
  execWatching_ = Flag("execWatching", Tr("SettingsSheet", "監視モードにする"), s.execWatching, this);
  // In the order of LanguageChoice. A language's own name reads the same in every language.
  language_ = new QComboBox(this);
  language_->setObjectName("language");
  language_->addItems({Tr("SettingsSheet", "自動"), QStringLiteral("日本語"), QStringLiteral("English")});
  language_->setCurrentIndex(static_cast<int>(language));
  auto* languageNote = new QLabel(Tr("SettingsSheet", "変更は次回の起動から有効になります。"), this);
  languageNote->setObjectName("languageNote");
  languageNote->setWordWrap(true);
  auto* languageGroup = new QGroupBox(Tr("SettingsSheet", "表示言語"), this);
  auto* languageLayout = new QVBoxLayout(languageGroup);
  languageLayout->addWidget(language_, 0, Qt::AlignLeft);
  languageLayout->addWidget(languageNote);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group(Tr("SettingsSheet", "表示設定"), {hideIfcfg_, hideStatbar_}, this));
  layout->addWidget(Group(Tr("SettingsSheet", "動作設定", "start-up actions"), {execScan_, execWatching_}, this));
  layout->addWidget(languageGroup);
  layout->addStretch(1);
}

LanguageChoice CStartupPage::Language() const { return static_cast<LanguageChoice>(language_->currentIndex()); }

void CStartupPage::Read(Settings& s) const {
  s.hideIfcfg = hideIfcfg_->isChecked() ? 1 : 0;
  s.hideStatbar = hideStatbar_->isChecked() ? 1 : 0;
  s.execScan = execScan_->isChecked() ? 1 : 0;
  s.execWatching = execWatching_->isChecked() ? 1 : 0;
}

CCommunicationPage::CCommunicationPage(const SettingsFields& f, QWidget* parent) : CNumericPage(parent) {
  fields_ = BuildFields(this,
                        {{{"arpDelay", QT_TRANSLATE_NOOP("SettingsSheet", "ネットワークスキャン"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "ARP送信間隔"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "ミリ秒 (10～1000)"), 4},
                          {"pscanMaxThreads", QT_TRANSLATE_NOOP("SettingsSheet", "TCPポートスキャン"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "最大スレッド数"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "スレッド (5～60)"), 2},
                          {"pscanTout", QT_TRANSLATE_NOOP("SettingsSheet", "TCPポートスキャン"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "タイムアウト"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "ミリ秒 (500～3000)"), 4},
                          {"wolPort", QT_TRANSLATE_NOOP("SettingsSheet", "WakeOnLAN"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "UDPポート番号"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "(1～65535)"), 5}}},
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
                        {{{"idleTime", nullptr,
                            QT_TRANSLATE_NOOP("SettingsSheet", "アイドル時間"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "秒 (1～600)"), 3},
                          {"offlineCnt", nullptr,
                            QT_TRANSLATE_NOOP("SettingsSheet", "オフライン判定までの周回数"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "回 (2～10)"), 2},
                          {"connTout", QT_TRANSLATE_NOOP("SettingsSheet", "TCPサービスの監視設定"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "コネクトのタイムアウト"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "ミリ秒 (500～3000)"), 4},
                          {"recvTout", QT_TRANSLATE_NOOP("SettingsSheet", "TCPサービスの監視設定"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "受信タイムアウト"),
                            QT_TRANSLATE_NOOP("SettingsSheet", "ミリ秒 (500～3000)"), 4}}},
                        {f.idleTime, f.offlineCnt, f.connTout, f.recvTout}, false);
  notifications_ = Flag("showNotifications", Tr("SettingsSheet", "デスクトップ通知を表示する"), !s.hideNotifications, this);
  metrics_ = Flag("metrics", Tr("SettingsSheet", "Prometheus メトリクスを公開する"), s.metrics, this);
  metricsAddress_ = new QLineEdit(QString::fromStdString(s.metricsAddress), this);
  metricsAddress_->setObjectName("metricsAddress");
  metricsAddress_->setMaxLength(64);
  metricsPort_ = new QSpinBox(this);
  metricsPort_->setObjectName("metricsPort");
  metricsPort_->setRange(1, 65535);
  metricsPort_->setValue(s.metricsPort >= 1 && s.metricsPort <= 65535 ? s.metricsPort : Settings{}.metricsPort);
  auto* endpoint = new QHBoxLayout;
  endpoint->addWidget(new QLabel(Tr("SettingsSheet", "アドレス"), this));
  endpoint->addWidget(metricsAddress_, 1);
  endpoint->addWidget(new QLabel(Tr("SettingsSheet", "ポート"), this));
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

CSettingsSheet::CSettingsSheet(const Settings& current, QWidget* parent, LanguageFile language)
    : QDialog(parent), result_(current), languageFile_(std::move(language)) {
  setObjectName("settingsSheet");
  setWindowTitle(Tr("SettingsSheet", "動作設定"));
  SettingsFields fields = FieldsFromSettings(current);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("settingsPages");
  const LanguageChoice shown = languageFile_.readPath.empty() ? LanguageChoice::Automatic
                                                              : ReadLanguageChoice(languageFile_.readPath);
  startup_ = new CStartupPage(current, shown, pages_);
  comm_ = new CCommunicationPage(fields, pages_);
  watch_ = new CWatchPage(fields, current, pages_);
  pages_->addTab(startup_, Tr("SettingsSheet", "起動時の設定"));
  pages_->addTab(comm_, Tr("SettingsSheet", "通信設定"));
  pages_->addTab(watch_, Tr("SettingsSheet", "監視設定"));
  // Only the pages the operator has seen are checked and taken over.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    commShown_ |= index == int(SettingsPage::Communication);
    watchShown_ |= index == int(SettingsPage::Watch);
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("SettingsSheet", "キャンセル"));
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
    ShowMessageBox({this, error->message, Tr("SettingsSheet", "入力範囲エラー").toStdString(), MessageIcon::Warning,
                    MessageButtons::Ok});
    return;
  }
  Settings s = result_;
  startup_->Read(s);
  watch_->ReadFlags(s);
  ApplySettingsFields(fields, commShown_, watchShown_, s);
  result_ = s;
  StoreLanguage();
  QDialog::accept();
}

void CSettingsSheet::StoreLanguage() {
  // Compared with what the own file holds, not with what was shown: a choice read from another
  // file is carried over into the own one, which is the one read from then on.
  const LanguageChoice choice = startup_->Language();
  const std::string& path = languageFile_.writePath;
  if (path.empty() || ReadLanguageChoice(path) == choice || WriteLanguageChoice(path, choice)) return;
  // The other settings still apply; the log has the failure's line.
  ShowMessageBox({this,
                  Tr("SettingsSheet", "表示言語の設定を保存できませんでした。\r\n\r\n%1")
                      .arg(QString::fromStdString(ResultBoxText()))
                      .toStdString(),
                  "Hostwarden", MessageIcon::Warning, MessageButtons::Ok});
}

}  // namespace hw::ui
