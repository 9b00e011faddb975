#pragma once
// The one global state object: paths, settings, last result and interfaces.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/interfacepair.h"
#include "core/settings.h"

namespace hw {

struct LastResult {
  int32_t code = 0;  // its text is ResultText(code), worded when shown
  std::string detail;
};

class CGlobalDataStorage {
 public:
  CGlobalDataStorage();
  virtual ~CGlobalDataStorage();
  CGlobalDataStorage(const CGlobalDataStorage&) = delete;
  CGlobalDataStorage& operator=(const CGlobalDataStorage&) = delete;

  // The process-wide instance (the most recently constructed one still alive), or null.
  static CGlobalDataStorage* Instance();

  // Paths from the executable's full path: its directory (with trailing '/') and the INI file
  // named after its base name. dataDirectory is where the INI and profile files are written:
  // the program directory, or the per-user data directory when that one cannot be written.
  void SetPaths(const std::string& executablePath, const std::string& dataDirectory = {});
  std::string programDirectory;     // where the files are written
  std::string iniPath;
  std::string executableDirectory;  // the executable's own, with trailing '/'
  std::string settingsSourcePath;   // the INI file the settings were last read from, if any

  // Settings, shared with workers that read a value at each use.
  Settings GetSettings() const;
  void SetSettings(const Settings& s);

  const Duration portScanReceiveTimeout{0, 500000};

  void SetLastResult(int32_t code, std::string detail);
  LastResult GetLastResult() const;

  // Interfaces: the pair table (fixed after start-up) and the selection.
  std::vector<InterfacePair> pairs;
  int32_t promiscuous = 0;
  void RestoreSelection(const std::string& adapterName);
  void SelectPair(int index);
  // The selected pair, copied, or none when the table is empty.
  std::optional<InterfacePair> SelectedPair() const;
  int SelectedIndex() const;

  // Settings file: read into the state (the selection included) and written from it. It is
  // read beside the executable while the data directory holds none (see ReadDirectory).
  void LoadSettings();
  int32_t SaveSettings() const;

 private:
  mutable std::mutex mutex_;
  Settings settings_;
  LastResult last_;
  int selected_ = -1;
};

}  // namespace hw
