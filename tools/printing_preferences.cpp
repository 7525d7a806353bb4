// tnd-printing-preferences.exe: the virtual printer's printing preferences as Windows shows them, for
// trying a set-up (and for the end-to-end tests) where no printing system loads the plug-in: loads the
// installed Ovelle.dll, asks it for its document property pages and shows them in a modal sheet.
// Exit codes: 0 the sheet was closed (OK or Cancel), 2 bad use, 3 the plug-in could not be loaded,
// gave no pages or the sheet could not be shown.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/text.h"
#include "settings/locations.h"
#include "tools/plugin_pages.h"

namespace {

constexpr int kClosed = 0;
constexpr int kBadUse = 2;
constexpr int kNoPlugin = 3;

constexpr char kUsage[] = "usage: tnd-printing-preferences [PLUGIN.dll]\n"
                          "Without an argument the Ovelle.dll of the installation directory is shown.\n";

// The plug-in of the installed product, where the printing system would find it.
std::wstring installedPlugin() {
    const std::string folder = settings::installationDirectory();
    return folder.empty() ? std::wstring() : platform::widen(folder, CP_ACP) + L"\\Ovelle.dll";
}

int show(const std::wstring& pluginPath) {
    tools::PluginPages plugin(pluginPath);
    if (plugin.pages().empty()) {
        std::fprintf(stderr, "tnd-printing-preferences: %s\n", plugin.error().c_str());
        return kNoPlugin;
    }

    // The sheet owns the pages from here and destroys them when it closes.
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.pszCaption = L"Tandora Printing Preferences";
    header.nPages = static_cast<UINT>(plugin.pages().size());
    header.phpage = const_cast<HPROPSHEETPAGE*>(plugin.pages().data());
    plugin.handedToSheet();
    if (::PropertySheetW(&header) < 0) {
        std::fprintf(stderr, "tnd-printing-preferences: the sheet could not be shown (error %lu)\n",
                     ::GetLastError());
        return kNoPlugin;
    }
    return kClosed;
}

} // namespace

int main() {
    try {
        int count = 0;
        LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        if (argv == nullptr || count > 2) {
            ::LocalFree(argv);
            std::fputs(kUsage, stderr);
            return kBadUse;
        }
        const std::wstring plugin = count == 2 ? std::wstring(argv[1]) : installedPlugin();
        ::LocalFree(argv);
        if (plugin.empty()) {
            std::fputs("tnd-printing-preferences: Tandora is not installed (no installation directory)\n",
                       stderr);
            return kNoPlugin;
        }
        if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
            return kNoPlugin;
        }
        const int result = show(plugin);
        ::CoUninitialize();
        return result;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tnd-printing-preferences: %s\n", error.what());
        return kNoPlugin;
    }
}
