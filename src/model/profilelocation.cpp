#include "model/profilelocation.h"

#include "core/datadirectory.h"
#include "core/globaldata.h"
#include "model/profilefiles.h"

namespace hw {

std::string ProfileReadDirectory(const CGlobalDataStorage& gds) {
  return ReadDirectory(gds.programDirectory, gds.executableDirectory,
                       {kNodeFileName, kSegmentFileName, kServiceFileName});
}

}  // namespace hw
