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
#include <vector>

#include "driverui/oem_guids.h"
#include "driverui/oem_interfaces.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/locations.h"

namespace {

constexpr int kClosed = 0;
constexpr int kBadUse = 2;
constexpr int kNoPlugin = 3;

constexpr char kUsage[] = "usage: tnd-printing-preferences [PLUGIN.dll]\n"
                          "Without an argument the Ovelle.dll of the installation directory is shown.\n";

struct ComReleaseTraits {
    using Value = IUnknown*;
    static Value invalid() { return nullptr; }
    void close(Value value) const { value->Release(); }
};

// The plug-in of the installed product, where the printing system would find it.
std::wstring installedPlugin() {
    const std::string folder = settings::installationDirectory();
    return folder.empty() ? std::wstring() : platform::widen(folder, CP_ACP) + L"\\Ovelle.dll";
}

LONG_PTR CALLBACK collectPage(HANDLE pages, UINT function, LPARAM page, LPARAM) {
    if (function != CPSFUNC_ADD_HPROPSHEETPAGE || page == 0) {
        return 0;
    }
    static_cast<std::vector<HPROPSHEETPAGE>*>(pages)->push_back(reinterpret_cast<HPROPSHEETPAGE>(page));
    return 1;
}

int show(const std::wstring& pluginPath) {
    const platform::ScopedLibrary library(::LoadLibraryW(pluginPath.c_str()));
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto getClassObject = library ? reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(
                                              ::GetProcAddress(library.get(), "DllGetClassObject")))
                                        : nullptr;
    void* factoryObject = nullptr;
    if (getClassObject == nullptr ||
        FAILED(getClassObject(lumo::CLSID_OEMUI, IID_IClassFactory, &factoryObject))) {
        std::fprintf(stderr, "tnd-printing-preferences: %s is no printer driver plug-in (error %lu)\n",
                     platform::narrow(pluginPath, CP_UTF8).c_str(), ::GetLastError());
        return kNoPlugin;
    }
    const platform::Scoped<ComReleaseTraits> factory(static_cast<IUnknown*>(factoryObject));
    void* pluginObject = nullptr;
    if (FAILED(static_cast<IClassFactory*>(factoryObject)
                   ->CreateInstance(nullptr, lumo::IID_IPrintOemUI2, &pluginObject))) {
        std::fprintf(stderr, "tnd-printing-preferences: the plug-in gives no IPrintOemUI2\n");
        return kNoPlugin;
    }
    const platform::Scoped<ComReleaseTraits> plugin(static_cast<IUnknown*>(pluginObject));

    std::vector<HPROPSHEETPAGE> pages;
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof(info);
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Reason = PROPSHEETUI_REASON_INIT;
    info.hComPropSheet = &pages;
    info.pfnComPropSheet = collectPage;
    if (FAILED(static_cast<IPrintOemUI2*>(pluginObject)->DocumentPropertySheets(&info, 0)) || pages.empty()) {
        std::fprintf(stderr, "tnd-printing-preferences: the plug-in gives no pages\n");
        for (const HPROPSHEETPAGE page : pages) {
            ::DestroyPropertySheetPage(page);
        }
        return kNoPlugin;
    }

    // The sheet owns the pages from here and destroys them when it closes.
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.pszCaption = L"Tandora Printing Preferences";
    header.nPages = static_cast<UINT>(pages.size());
    header.phpage = pages.data();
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
