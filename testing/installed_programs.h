// Real programs of the build in a simulated installation: copied into an installation folder of their
// own with its spool folder "Output", the installation directory registered under the product's key
// (HKEY_LOCAL_MACHINE, 64-bit view), and the prefix user's settings folder set aside for the holder's
// life. Everything comes back as it was when the holder ends.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "testing/temp_folder.h"

namespace testing_support {

class InstalledPrograms {
public:
    // `programs` are file names in the build's program folder ("Tandora.exe", "Tnd3UI.exe").
    explicit InstalledPrograms(std::initializer_list<const char*> programs);
    InstalledPrograms(const InstalledPrograms&) = delete;
    InstalledPrograms& operator=(const InstalledPrograms&) = delete;
    ~InstalledPrograms();

    [[nodiscard]] std::string installFolder() const { return root_ / "Install"; }
    [[nodiscard]] std::string spoolFolder() const { return installFolder() + "\\Output"; }
    [[nodiscard]] std::string program(const std::string& name) const { return installFolder() + "\\" + name; }
    // <roaming application data>\Tandora of the prefix's user: empty at the start of the holder's life.
    [[nodiscard]] const std::string& settingsFolder() const { return settingsFolder_; }
    [[nodiscard]] std::string settingsFile() const { return settingsFolder_ + "\\Tandi.ini"; }
    [[nodiscard]] std::string placementFile() const { return settingsFolder_ + "\\Place.ini"; }
    // A scratch folder of the holder's, removed with it.
    [[nodiscard]] const TempFolder& scratch() const { return root_; }

private:
    TempFolder root_;
    std::string settingsFolder_;
    std::string setAsideFolder_;
    std::optional<std::string> savedInstallation_;
};

} // namespace testing_support
