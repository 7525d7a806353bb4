// The real Ovelle.dll loaded as the printing system loads it.
#include "driverui/tests/plugin_library.h"

#include <gtest/gtest.h>

#include <string>

#include "driverui/oem_guids.h"

namespace driverui_tests {

PluginLibrary::PluginLibrary() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    // With no separator, find_last_of gives npos, and npos + 1 is 0, so the path is just the DLL's
    // name.
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"Ovelle.dll";
    library_.reset(::LoadLibraryW(path.c_str()));
    EXPECT_TRUE(library_.valid()) << "Ovelle.dll did not load, error " << ::GetLastError();
    if (library_) {
        getClassObject_ = reinterpret_cast<GetClassObject>(
            reinterpret_cast<void*>(::GetProcAddress(library_.get(), "DllGetClassObject")));
        canUnloadNow_ = reinterpret_cast<CanUnloadNow>(
            reinterpret_cast<void*>(::GetProcAddress(library_.get(), "DllCanUnloadNow")));
    }
    // These are checked outside the if, so a failed load also reports the two missing exports.
    EXPECT_NE(getClassObject_, nullptr);
    EXPECT_NE(canUnloadNow_, nullptr);
}

IPrintOemUI2* PluginLibrary::createPlugin() const {
    void* factory = nullptr;
    if (getClassObject_ == nullptr ||
        FAILED(getClassObject_(lumo::CLSID_OEMUI, IID_IClassFactory, &factory))) {
        return nullptr;
    }
    // The holder keeps the factory so that it is released on both returns below.
    const ComPtr<IClassFactory> holder(static_cast<IClassFactory*>(factory));
    void* plugin = nullptr;
    if (FAILED(holder.get()->CreateInstance(nullptr, lumo::IID_IPrintOemUI2, &plugin))) {
        return nullptr;
    }
    // The caller owns this reference; the fixture keeps it in a ComPtr that releases it.
    return static_cast<IPrintOemUI2*>(plugin);
}

} // namespace driverui_tests
