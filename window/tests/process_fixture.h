// The settings window as a real process in a simulated installation: Tnd3UI.exe copied into a folder of
// its own with a spool folder, the installation registry value pointing there, and the prefix user's
// settings folder set aside for the test and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/scoped.h"
#include "testing/temp_folder.h"

namespace window_tests {

class WindowProcessTest : public ::testing::Test {
protected:
    WindowProcessTest();
    ~WindowProcessTest() override;

    testing_support::TempFolder root;

    [[nodiscard]] std::string installFolder() const { return root / "Install"; }
    [[nodiscard]] std::string spoolFolder() const { return installFolder() + "\\Output"; }
    [[nodiscard]] std::string settingsFolder() const { return settingsFolder_; }

    // Starts the installed Tnd3UI.exe with these arguments (after the program name).
    [[nodiscard]] platform::ScopedHandle start(const std::wstring& arguments);
    // The exit code, or nothing when the process has not ended within the limit (it is then ended).
    [[nodiscard]] std::optional<DWORD> exitCodeWithin(const platform::ScopedHandle& process,
                                                      std::chrono::milliseconds limit);
    // The settings window of the English title, once it is visible; null when none within the limit.
    [[nodiscard]] HWND waitForWindow(std::chrono::milliseconds limit);
    // How many top-level windows carry the settings window's title.
    [[nodiscard]] int windowsWithTitle();

private:
    std::string settingsFolder_;
    std::string setAsideFolder_;
    std::optional<std::string> savedInstallation_;
};

inline constexpr wchar_t kEnglishTitle[] = L"Tandora 3(Setting Window)";

} // namespace window_tests
