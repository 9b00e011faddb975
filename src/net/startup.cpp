#include "net/startup.h"

#include "core/datadirectory.h"
#include "core/globaldata.h"
#include "core/result.h"
#include "net/interfaces.h"

namespace hw {

int32_t InitialiseGlobalState(CGlobalDataStorage& gds, const std::string& executablePath) {
  gds.SetPaths(executablePath);
  gds.SetPaths(executablePath, ChooseDataDirectory(gds.programDirectory));
  if (int32_t code = DiscoverInterfaces(gds); code != rc::Ok) return code;
  gds.LoadSettings();
  gds.SetLastResult(rc::Ok, {});
  return rc::Ok;
}

}  // namespace hw
