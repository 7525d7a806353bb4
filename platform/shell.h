// The shell seam: special folders, the folder browser, ShellExecute and command-line splitting.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;

    // SHGetSpecialFolderLocation, SHGetPathFromIDListA and the release of the item list with the
    // shell allocator, as one step: true and the path, or false.
    virtual bool SHGetSpecialFolderLocationPath(HWND owner, int csidl, std::string& path) = 0;
    // SHGetSpecialFolderPathA into a MAX_PATH buffer.
    virtual BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create) = 0;
    // SHBrowseForFolderA, then SHGetPathFromIDListA on its result and the release of the item list:
    // true and the chosen folder, or false when the user cancelled or no path exists.
    virtual bool SHBrowseForFolderPath(LPBROWSEINFOA info, std::string& path) = 0;
    virtual HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                    LPCSTR directory, INT showCommand) = 0;
    virtual LPWSTR GetCommandLineW() = 0;
    // CommandLineToArgvW; the result is freed with LocalFree by the caller.
    virtual LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) = 0;
};

} // namespace platform
