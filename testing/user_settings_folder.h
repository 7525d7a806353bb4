// The user's own settings folder (roaming application data \Tandora, inside the test prefix) for a test
// that runs the real programs: whatever was there is set aside, the test gets an empty folder, and the
// old content comes back when the holder ends (also after a test program that was killed, at the next
// start).
#pragma once

#include <string>

namespace testing_support {

class UserSettingsFolder {
public:
    UserSettingsFolder();
    UserSettingsFolder(const UserSettingsFolder&) = delete;
    UserSettingsFolder& operator=(const UserSettingsFolder&) = delete;
    ~UserSettingsFolder();

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string settingsFile() const { return path_ + "\\Tandi.ini"; }

private:
    std::string path_;
    std::string setAside_;
};

} // namespace testing_support
