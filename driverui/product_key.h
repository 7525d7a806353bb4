// Values of the product key itself under HKEY_LOCAL_MACHINE: the version shown on the About page,
// the installation folder and the switches that hide single property pages.
#pragma once

#include <string>

namespace lumo {

// "Version", or "11.00" when it is absent.
[[nodiscard]] std::wstring readProductVersion(const std::wstring& rootKeyPath);

// "Installation Directory", or empty when it is absent.
[[nodiscard]] std::wstring readInstallationDirectory(const std::wstring& rootKeyPath);

// The DWORD value of that name (for example "PDF: Hide page"); 0 when absent.
[[nodiscard]] bool isPageHidden(const std::wstring& rootKeyPath, const wchar_t* hideValueName);

} // namespace lumo
