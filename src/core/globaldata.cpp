#include "core/globaldata.h"

#include <unistd.h>

#include <atomic>

#include "core/datadirectory.h"
#include "core/result.h"

namespace hw {
namespace {
std::atomic<CGlobalDataStorage*> g_instance{nullptr};
}

CGlobalDataStorage::CGlobalDataStorage() {
  g_instance.store(this);
  SetLastResult(rc::NotInitialised, {});
}

CGlobalDataStorage::~CGlobalDataStorage() {
  CGlobalDataStorage* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

CGlobalDataStorage* CGlobalDataStorage::Instance() { return g_instance.load(); }

void CGlobalDataStorage::SetPaths(const std::string& executablePath,
                                  const std::string& dataDirectory) {
  size_t slash = executablePath.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string("./")
                                               : executablePath.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? executablePath
                                                : executablePath.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  std::string base = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  executableDirectory = dir;
  programDirectory = dataDirectory.empty() ? dir : dataDirectory;
  if (!programDirectory.empty() && programDirectory.back() != '/') programDirectory += '/';
  iniPath = programDirectory + base + ".ini";
}

Settings CGlobalDataStorage::GetSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void CGlobalDataStorage::SetSettings(const Settings& s) {
  std::lock_guard lock(mutex_);
  settings_ = s;
}

void CGlobalDataStorage::SetLastResult(int32_t code, std::string detail) {
  std::lock_guard lock(mutex_);
  last_ = {code, std::move(detail)};
}

LastResult CGlobalDataStorage::GetLastResult() const {
  std::lock_guard lock(mutex_);
  return last_;
}

void CGlobalDataStorage::RestoreSelection(const std::string& adapterName) {
  if (adapterName.empty()) return;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].adapterName == adapterName) {
      SelectPair(static_cast<int>(i));
      return;
    }
  }
  SelectPair(0);
}

void CGlobalDataStorage::SelectPair(int index) {
  std::lock_guard lock(mutex_);
  selected_ = index >= 0 && static_cast<size_t>(index) < pairs.size() ? index : -1;
}

std::optional<InterfacePair> CGlobalDataStorage::SelectedPair() const {
  std::lock_guard lock(mutex_);
  if (selected_ < 0) return std::nullopt;
  return pairs[selected_];
}

int CGlobalDataStorage::SelectedIndex() const {
  std::lock_guard lock(mutex_);
  return selected_;
}

void CGlobalDataStorage::LoadSettings() {
  size_t slash = iniPath.find_last_of('/') + 1;  // 0 when there is none
  std::string name = iniPath.substr(slash);
  std::string source = ReadDirectory(iniPath.substr(0, slash), executableDirectory, {name}) + name;
  settingsSourcePath = access(source.c_str(), F_OK) == 0 ? source : std::string();
  Settings s = LoadSettingsFile(source);
  SetSettings(s);
  RestoreSelection(s.selnic);
}

int32_t CGlobalDataStorage::SaveSettings() const {
  Settings s = GetSettings();
  std::optional<InterfacePair> sel = SelectedPair();
  s.selnic = sel ? sel->adapterName : std::string();
  return SaveSettingsFile(iniPath, s);
}

}  // namespace hw
