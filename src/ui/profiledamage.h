#pragma once
// The profile files a load could not take whole: read as far as they went, or not at all. The
// window names them once in its log and warns of them before a save writes over them.
#include <string>
#include <vector>

namespace hw {
class CProfileFiles;
}

namespace hw::ui {

struct DamagedFile {
  std::string path;
  std::string unreadable;  // why it could not be read; empty when it was cut short
  std::string kept;        // what the window holds of it, as the log says it
};

// The damaged files of the latest LoadAll, in file order.
std::vector<DamagedFile> DamagedProfileFiles(const CProfileFiles& files);

// One log line a file: its path, what was wrong and what was kept.
std::string DamageLogText(const std::vector<DamagedFile>& files);

// The exit question's warning: the files a save would write over.
std::string DamageSaveWarning(const std::vector<DamagedFile>& files);

}  // namespace hw::ui
