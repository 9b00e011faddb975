#pragma once
#include <string>
#include <vector>

namespace hw {

class CGlobalDataStorage;

// Where the settings and profile files are written: the program directory when it can be
// written (a portable copy beside its files) and is not one of the system's program
// directories such as /usr/bin (where root could write), else the per-user data directory
// "hostwarden/".
std::string ChooseDataDirectory(const std::string& programDirectory);

// The per-user data directory "hostwarden/" (with its final slash), made 0700: created so, or
// tightened when it exists and belongs to the user.
std::string UserDataDirectory();

// The directory to read a set of files from: the data directory once it holds any of them;
// else the executable's directory when that holds some (an installed copy run for the first
// time, whose files were put beside it); else the data directory.
std::string ReadDirectory(const std::string& dataDirectory, const std::string& executableDirectory,
                          const std::vector<std::string>& fileNames);

// The output-log text that says where the files live when they are not beside the executable
// (the per-user data directory is in use), naming what was read from beside the executable;
// empty when the files live beside it.
std::string DataDirectoryNote(const CGlobalDataStorage& gds, const std::string& profileDirectory);

}  // namespace hw
