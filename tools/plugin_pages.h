// The document property pages of a printer driver plug-in (the installed Ovelle.dll or another),
// asked for as the printing system asks: the plug-in's class factory gives an IPrintOemUI2, whose
// DocumentPropertySheets adds its pages through a pfnComPropSheet of ours.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "driverui/oem_interfaces.h"
#include "platform/scoped.h"

namespace tools {

class PluginPages {
public:
    // Loads the plug-in and collects its pages; when that fails, pages() is empty and error() says why.
    explicit PluginPages(const std::wstring& pluginPath);
    PluginPages(const PluginPages&) = delete;
    PluginPages& operator=(const PluginPages&) = delete;
    // Destroys the pages that no sheet took, then lets the plug-in go.
    ~PluginPages();

    [[nodiscard]] const std::vector<HPROPSHEETPAGE>& pages() const { return pages_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    // A property sheet was made with the pages: it destroys them from now on.
    void handedToSheet() { handed_ = true; }

private:
    platform::ScopedLibrary library_;
    IPrintOemUI2* plugin_ = nullptr;
    std::vector<HPROPSHEETPAGE> pages_;
    bool handed_ = false;
    std::string error_;
};

} // namespace tools
