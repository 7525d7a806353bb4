// A test fixture whose special folders point into a fresh temporary folder of its own.
#include "testing/settings_folder_fixture.h"

#include <shlobj.h>

namespace testing_support {

SettingsFolderFixture::SettingsFolderFixture() {
    createFolders(appData());
    createFolders(commonAppData());
    shell.folders[CSIDL_APPDATA] = appData();
    shell.folders[CSIDL_COMMON_APPDATA] = commonAppData();
}

std::string SettingsFolderFixture::appData() const {
    return root / "AppData\\Roaming";
}
std::string SettingsFolderFixture::commonAppData() const {
    return root / "ProgramData";
}
std::string SettingsFolderFixture::settingsFolder() const {
    return appData() + "\\Tandora";
}
std::string SettingsFolderFixture::settingsFile() const {
    return settingsFolder() + "\\Tandi.ini";
}
std::string SettingsFolderFixture::placementFile() const {
    return settingsFolder() + "\\Place.ini";
}

} // namespace testing_support
