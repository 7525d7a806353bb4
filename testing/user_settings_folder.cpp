// The user's own settings folder, set aside for a test that runs the real programs and put back after.
#include "testing/user_settings_folder.h"

#include <windows.h>
#include <shlobj.h>

#include <array>

#include "testing/temp_folder.h"

namespace testing_support {

UserSettingsFolder::UserSettingsFolder() {
    std::array<char, MAX_PATH> roaming{};
    ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming.data());
    path_ = std::string(roaming.data()) + "\\Tandora";
    setAside_ = path_ + ".set-aside-by-a-test";
    if (fileExists(setAside_)) {
        // A test program that was ended before it could clean up: what is there now is its own.
        removeTree(path_);
    } else if (fileExists(path_)) {
        ::MoveFileA(path_.c_str(), setAside_.c_str());
    }
    createFolders(path_);
}

UserSettingsFolder::~UserSettingsFolder() {
    removeTree(path_);
    if (fileExists(setAside_)) {
        ::MoveFileA(setAside_.c_str(), path_.c_str());
    }
}

} // namespace testing_support
