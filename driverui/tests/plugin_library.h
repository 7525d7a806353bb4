// The real Ovelle.dll loaded as the printing system loads it, with its two exports and a COemUI2.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "driverui/oem_interfaces.h"
#include "platform/scoped.h"

namespace driverui_tests {

class PluginLibrary {
public:
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();

    // Loads Ovelle.dll from the folder of the test program; fails the test when it cannot.
    PluginLibrary();

    [[nodiscard]] HRESULT getClassObject(REFCLSID classId, REFIID interfaceId, void** object) const {
        return getClassObject_(classId, interfaceId, object);
    }
    [[nodiscard]] GetClassObject exportedGetClassObject() const { return getClassObject_; }
    [[nodiscard]] HRESULT canUnloadNow() const { return canUnloadNow_(); }
    [[nodiscard]] HMODULE module() const { return library_.get(); }

    // A new COemUI2 through the factory, as the printing system gets it (null on failure).
    [[nodiscard]] IPrintOemUI2* createPlugin() const;

private:
    platform::ScopedLibrary library_;
    GetClassObject getClassObject_ = nullptr;
    CanUnloadNow canUnloadNow_ = nullptr;
};

// Releases a COM interface when the test leaves its scope.
template <typename Interface>
struct ComReleaseTraits {
    using Value = Interface*;
    static Value invalid() { return nullptr; }
    void close(Value value) const { value->Release(); }
};
template <typename Interface>
using ComPtr = platform::Scoped<ComReleaseTraits<Interface>>;

} // namespace driverui_tests
