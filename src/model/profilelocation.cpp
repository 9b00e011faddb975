#include "model/profilelocation.h"

#include "core/datadirectory.h"
#include "core/globaldata.h"
#include "model/datatree.h"

namespace hw {

std::string ProfileReadDirectory(const CGlobalDataStorage& gds) {
  CDataTree names;  // a store without a directory gives the bare file names
  return ReadDirectory(gds.programDirectory, gds.executableDirectory,
                       {names.NodeFilePath(), names.SegmentFilePath(), names.ServiceFilePath()});
}

}  // namespace hw
