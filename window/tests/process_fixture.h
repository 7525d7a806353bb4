// The settings window as a real process in a simulated installation (see testing/installed_programs.h).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/scoped.h"
#include "testing/installed_programs.h"

namespace window_tests {

class WindowProcessTest : public ::testing::Test {
protected:
    // Tnd3UI.exe installed in a folder of its own, the user's settings folder set aside.
    testing_support::InstalledPrograms installed{"Tnd3UI.exe"};

    // Starts the installed Tnd3UI.exe with these arguments (after the program name).
    [[nodiscard]] platform::ScopedHandle start(const std::wstring& arguments);
    // The exit code, or nothing when the process has not ended within the limit (it is then ended).
    [[nodiscard]] std::optional<DWORD> exitCodeWithin(const platform::ScopedHandle& process,
                                                      std::chrono::milliseconds limit);
    // The settings window of the English title, once it is visible; null when none within the limit.
    [[nodiscard]] HWND waitForWindow(std::chrono::milliseconds limit);
    // How many top-level windows carry the settings window's title.
    [[nodiscard]] int windowsWithTitle();
};

inline constexpr wchar_t kEnglishTitle[] = L"Tandora 3(Setting Window)";

} // namespace window_tests
