// A shell double: special folders and the command line come from the test (or fail on request); the
// rest is the real shell.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/win32/win32_platform.h"

namespace testing_support {

class FakeShell : public platform::win32::Win32Shell {
public:
    std::map<int, std::string> folders; // CSIDL -> path; a CSIDL not listed fails
    int locationCalls = 0;
    std::optional<std::wstring> commandLine; // what GetCommandLineW gives; the real one when empty

    bool SHGetSpecialFolderLocationPath(HWND owner, int csidl, std::string& path) override;
    BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create) override;
    LPWSTR GetCommandLineW() override;
};

} // namespace testing_support
