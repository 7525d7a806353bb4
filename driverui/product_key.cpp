// Values of the product key itself under HKEY_LOCAL_MACHINE.
#include "driverui/product_key.h"

#include <windows.h>

#include "driverui/registry_values.h"

namespace lumo {

// Only HKEY_LOCAL_MACHINE is read, with no SID; any failure, not just a missing value, gives
// "11.00".
std::wstring readProductVersion(const std::wstring& rootKeyPath) {
    RegistryValue version{rootKeyPath, L"Version", REG_SZ, 0, L"11.00"};
    if (!readRegistryValue(version, HKEY_LOCAL_MACHINE, {})) {
        return L"11.00";
    }
    return version.text;
}

std::wstring readInstallationDirectory(const std::wstring& rootKeyPath) {
    RegistryValue folder{rootKeyPath, L"Installation Directory", REG_SZ, 0, {}};
    if (!readRegistryValue(folder, HKEY_LOCAL_MACHINE, {})) {
        return {};
    }
    return folder.text;
}

// A missing or unreadable value counts as not hidden; any non-zero number hides the page.
bool isPageHidden(const std::wstring& rootKeyPath, const wchar_t* hideValueName) {
    RegistryValue hidden{rootKeyPath, hideValueName, REG_DWORD, 0, {}};
    return readRegistryValue(hidden, HKEY_LOCAL_MACHINE, {}) && hidden.number != 0;
}

} // namespace lumo
