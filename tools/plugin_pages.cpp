// Loading a printer driver plug-in and collecting its document property pages.
#include "tools/plugin_pages.h"

#include "driverui/oem_guids.h"
#include "platform/text.h"

namespace tools {

namespace {

// The pfnComPropSheet callback: pages is the hComPropSheet value, which the constructor sets to
// &pages_. Only CPSFUNC_ADD_HPROPSHEETPAGE with a non-null page is kept and answered with 1; any
// other function, or a null page, gets 0.
LONG_PTR CALLBACK collectPage(HANDLE pages, UINT function, LPARAM page, LPARAM) {
    if (function != CPSFUNC_ADD_HPROPSHEETPAGE || page == 0) {
        return 0;
    }
    static_cast<std::vector<HPROPSHEETPAGE>*>(pages)->push_back(reinterpret_cast<HPROPSHEETPAGE>(page));
    return 1;
}

} // namespace

PluginPages::PluginPages(const std::wstring& pluginPath) : library_(::LoadLibraryW(pluginPath.c_str())) {
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    // When LoadLibraryW failed, library_ is empty and getClassObject stays null, so a failed load
    // and a missing DllGetClassObject export both end in the error below.
    const auto getClassObject = library_ ? reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(
                                               ::GetProcAddress(library_.get(), "DllGetClassObject")))
                                         : nullptr;
    void* factoryObject = nullptr;
    if (getClassObject == nullptr ||
        FAILED(getClassObject(lumo::CLSID_OEMUI, IID_IClassFactory, &factoryObject))) {
        error_ = platform::narrow(pluginPath, CP_UTF8) + " is no printer driver plug-in (error " +
                 std::to_string(::GetLastError()) + ")";
        return;
    }
    auto* factory = static_cast<IClassFactory*>(factoryObject);
    void* pluginObject = nullptr;
    const HRESULT created = factory->CreateInstance(nullptr, lumo::IID_IPrintOemUI2, &pluginObject);
    // The factory is needed only for CreateInstance, so its reference is dropped whether or not
    // creation succeeded.
    factory->Release();
    if (FAILED(created)) {
        error_ = "the plug-in gives no IPrintOemUI2";
        return;
    }
    plugin_ = static_cast<IPrintOemUI2*>(pluginObject);

    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof(info);
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Reason = PROPSHEETUI_REASON_INIT;
    info.hComPropSheet = &pages_;
    info.pfnComPropSheet = collectPage;
    // A failed call and a call that added no pages both leave pages() empty: any page collected so
    // far is destroyed here, so the destructor finds none left to destroy.
    if (FAILED(plugin_->DocumentPropertySheets(&info, 0)) || pages_.empty()) {
        for (const HPROPSHEETPAGE page : pages_) {
            ::DestroyPropertySheetPage(page);
        }
        pages_.clear();
        error_ = "the plug-in gives no pages";
    }
}

PluginPages::~PluginPages() {
    // After handedToSheet the sheet destroys the pages, and destroying them here as well would
    // free each one twice.
    if (!handed_) {
        for (const HPROPSHEETPAGE page : pages_) {
            ::DestroyPropertySheetPage(page);
        }
    }
    if (plugin_ != nullptr) {
        // Release runs in the destructor body, so it happens before the library_ member is
        // destroyed.
        plugin_->Release();
    }
}

} // namespace tools
