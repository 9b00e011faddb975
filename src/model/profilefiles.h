#pragma once
// The three profile files of a store: where they lie, reading them into the store and writing
// the store back.
#include <cstdint>
#include <string>
#include <vector>

namespace hw {

class CDataTree;

// How many records of each file a load kept.
struct LoadCounts {
  int32_t nodes = 0;
  int32_t segments = 0;
  int32_t services = 0;
  std::vector<std::string> damagedFiles;  // files cut short: the records before the cut were kept
};

inline constexpr const char* kNodeFileName = "node.hwd";
inline constexpr const char* kSegmentFileName = "ipseg.hwd";
inline constexpr const char* kServiceFileName = "service.hwd";

class CProfileFiles {
 public:
  // The files live in directory, under the names above.
  CProfileFiles(CDataTree& store, const std::string& directory);

  // A profile read from one place may be written to another.
  void SetDirectory(const std::string& directory);
  std::string NodeFilePath() const;
  std::string SegmentFilePath() const;
  std::string ServiceFilePath() const;

  // A missing file loads nothing and is no failure; a damaged one loads what comes before the
  // damage and is named in lastLoad. Without a service file the default services are loaded.
  void LoadNodes();
  void LoadSegments();
  void LoadServices();
  void LoadDefaultServices();
  void LoadAll();

  // Each write replaces its file whole or not at all; a failure is recorded (never silent).
  int32_t SaveNodes();
  int32_t SaveSegments();
  int32_t SaveServices();
  // Saves all three; the first failure's code.
  int32_t SaveAll();

  LoadCounts lastLoad;  // what the latest loads kept

 private:
  void NoteDamage(bool damaged, const std::string& path);

  CDataTree& store_;
  std::string directory_;
};

}  // namespace hw
