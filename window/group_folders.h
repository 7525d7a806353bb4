// Print groups on disk: one subfolder of the settings folder per group, holding copies of the working files.
#pragma once

#include <string>
#include <vector>

namespace window {

// The names of the settings folder's subfolders, in the order the file system lists them.
[[nodiscard]] std::vector<std::string> groupFolderNames(const std::string& settingsFolder);

} // namespace window
