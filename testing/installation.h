// Installing and removing the product in the test prefix with the built installer in silent mode, as
// an administrator's script would, and reading what an installation left in the 64-bit registry.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/automation.h"

namespace testing_support {

inline constexpr char kProductKey[] = "Software\\Ombrix\\Tandora";
inline constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tandora";

// The built installer: <build tree>\bin\TandoraSetup.exe.
[[nodiscard]] std::string setupProgram();
// <build tree>\bin, where the build puts every program and help file.
[[nodiscard]] std::string builtProgramsFolder();
// Where a silent installation without /D goes: Program Files (64-bit) \Tandora.
[[nodiscard]] std::string defaultInstallFolder();

struct SetupRun {
    bool ended = false; // false: still running at the limit (then killed) or not started
    DWORD exitCode = STILL_ACTIVE;
    std::vector<automation::MessageBoxInfo> boxes; // every box shown meanwhile, dismissed
};

// TandoraSetup.exe /S, with /D=<folder> last when a folder is given.
[[nodiscard]] SetupRun runSetup(const std::string& folder = {},
                                std::chrono::milliseconds limit = std::chrono::seconds(60));

// <folder>\Uninstall.exe /S. The uninstaller goes on from a copy of itself in the temporary folder
// and the started process ends at once, so the run counts as ended when Uninstall.exe has gone.
[[nodiscard]] SetupRun runUninstaller(const std::string& folder,
                                      std::chrono::milliseconds limit = std::chrono::seconds(60));

// A shell folder of this user (SHGetFolderPath), empty when the shell has none.
[[nodiscard]] std::string shellFolder(int csidl);
// The user's settings folder (CSIDL_APPDATA\Tandora), made when missing.
[[nodiscard]] std::string userSettingsFolder();

// Takes away whatever installation an earlier run left (in the registered folder or the default
// one), jobs still waiting in its spool folder included, so that a test begins without one.
void removeAnyInstallation();

// HKEY_LOCAL_MACHINE, 64-bit view. Nothing when the key or value is missing or of another type.
[[nodiscard]] std::optional<std::string> machineText(const std::string& key, const std::string& value);
[[nodiscard]] std::optional<DWORD> machineNumber(const std::string& key, const std::string& value);
[[nodiscard]] bool machineKeyExists(const std::string& key);

} // namespace testing_support
