// The real shell: special folders, the folder browser, ShellExecute and command-line splitting.
#include "platform/win32/win32_platform.h"

#include <shellapi.h>

#include <array>

namespace platform::win32 {

namespace {
// The item list of a shell call, freed with the shell allocator.
struct ItemListTraits {
    using Value = LPITEMIDLIST;
    static Value invalid() { return nullptr; }
    // Both item lists used here come from the shell's task allocator, which CoTaskMemFree
    // releases.
    void close(Value value) const { ::CoTaskMemFree(value); }
};
using ScopedItemList = Scoped<ItemListTraits>;

bool pathOf(LPCITEMIDLIST items, std::string& path) {
    // SHGetPathFromIDListA expects a buffer of at least MAX_PATH characters.
    std::array<char, MAX_PATH> buffer{};
    if (!::SHGetPathFromIDListA(items, buffer.data())) {
        return false;
    }
    // path changes only on success; after a failure the caller's string keeps its old contents.
    path = buffer.data();
    return true;
}
} // namespace

bool Win32Shell::SHGetSpecialFolderLocationPath(HWND owner, int csidl, std::string& path) {
    ScopedItemList items;
    // receive() empties the holder and gives its slot to the call; a null list after a success
    // code is treated as failure too.
    if (FAILED(::SHGetSpecialFolderLocation(owner, csidl, items.receive())) || !items) {
        return false;
    }
    return pathOf(items.get(), path);
}

BOOL Win32Shell::SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create) {
    return ::SHGetSpecialFolderPathA(owner, path, csidl, create);
}

bool Win32Shell::SHBrowseForFolderPath(LPBROWSEINFOA info, std::string& path) {
    // A null result, as when the user cancels, leaves the holder empty, so && skips pathOf and
    // nothing is freed.
    ScopedItemList items(::SHBrowseForFolderA(info));
    return items && pathOf(items.get(), path);
}

HINSTANCE Win32Shell::ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                    LPCSTR directory, INT showCommand) {
    return ::ShellExecuteA(owner, operation, file, parameters, directory, showCommand);
}

LPWSTR Win32Shell::GetCommandLineW() {
    return ::GetCommandLineW();
}

LPWSTR* Win32Shell::CommandLineToArgvW(LPCWSTR commandLine, int* count) {
    return ::CommandLineToArgvW(commandLine, count);
}

} // namespace platform::win32
