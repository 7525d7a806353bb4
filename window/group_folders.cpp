// Print groups on disk: one subfolder of the settings folder per group, holding copies of the working files.
#include "window/group_folders.h"

#include <windows.h>

#include "platform/scoped.h"

namespace window {

std::vector<std::string> groupFolderNames(const std::string& settingsFolder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    platform::ScopedFind find(::FindFirstFileA((settingsFolder + "\\*").c_str(), &entry));
    if (!find) {
        return names;
    }
    do {
        const std::string name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != "." && name != "..") {
            names.push_back(name);
        }
    } while (::FindNextFileA(find.get(), &entry));
    return names;
}

} // namespace window
