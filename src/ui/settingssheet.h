#pragma once
// The settings sheet "動作設定": start-up, communication and watch pages. OK validates the
// pages that were shown; a page with a value out of range keeps the sheet open on itself.
#include <QDialog>
#include <array>
#include <string>

#include "core/settings.h"
#include "core/translation.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace hw::ui {

// Start-up page: four flags, and the display language, which takes effect at the next start.
class CStartupPage : public QWidget {
 public:
  CStartupPage(const Settings& s, LanguageChoice language, QWidget* parent);
  void Read(Settings& s) const;
  LanguageChoice Language() const;

 private:
  QCheckBox* hideIfcfg_;
  QCheckBox* hideStatbar_;
  QCheckBox* execScan_;
  QCheckBox* execWatching_;
  QComboBox* language_;
};

// Where the display language is kept: read from the settings file the program started with,
// written to its own one (where the settings are saved). An empty path is neither read nor
// written.
struct LanguageFile {
  std::string readPath;
  std::string writePath;
};

// A page of four numeric fields, in the order they are validated.
class CNumericPage : public QWidget {
 public:
  QLineEdit* Field(int index) const { return fields_[index]; }

 protected:
  explicit CNumericPage(QWidget* parent) : QWidget(parent) {}
  std::array<QLineEdit*, 4> fields_{};
};

// Communication page: digits only.
class CCommunicationPage : public CNumericPage {
 public:
  CCommunicationPage(const SettingsFields& f, QWidget* parent);
  void Read(SettingsFields& f) const;
};

// Watch page: any characters may be typed; what is not a number reads as 0. Below the fields,
// the switch for desktop notifications, and the one for Prometheus metrics with the address
// and port they are served at while watch mode runs.
class CWatchPage : public CNumericPage {
 public:
  CWatchPage(const SettingsFields& f, const Settings& s, QWidget* parent);
  void Read(SettingsFields& f) const;
  void ReadFlags(Settings& s) const;

 private:
  QCheckBox* notifications_;
  QCheckBox* metrics_;
  QLineEdit* metricsAddress_;
  QSpinBox* metricsPort_;
};

class CSettingsSheet : public QDialog {
 public:
  CSettingsSheet(const Settings& current, QWidget* parent, LanguageFile language = {});
  // The settings after OK.
  const Settings& Result() const { return result_; }
  QTabWidget* Pages() const { return pages_; }

 public:
  void accept() override;

 private:
  CNumericPage* NumericPage(SettingsPage page) const;
  void StoreLanguage();

  Settings result_;
  LanguageFile languageFile_;
  QTabWidget* pages_;
  CStartupPage* startup_;
  CCommunicationPage* comm_;
  CWatchPage* watch_;
  bool commShown_ = false;
  bool watchShown_ = false;
};

}  // namespace hw::ui
