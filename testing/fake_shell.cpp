// A shell double: special folders come from the test (or fail on request); the rest is the real shell.
#include "testing/fake_shell.h"

#include <cstring>

namespace testing_support {

bool FakeShell::SHGetSpecialFolderLocationPath(HWND, int csidl, std::string& path) {
    ++locationCalls;
    const auto found = folders.find(csidl);
    if (found == folders.end()) {
        return false;
    }
    path = found->second;
    return true;
}

BOOL FakeShell::SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL) {
    const auto found = folders.find(csidl);
    if (found == folders.end() || found->second.size() >= MAX_PATH) {
        return FALSE;
    }
    std::memcpy(path, found->second.c_str(), found->second.size() + 1);
    return TRUE;
}

LPWSTR FakeShell::GetCommandLineW() {
    return commandLine ? commandLine->data() : Win32Shell::GetCommandLineW();
}

} // namespace testing_support
