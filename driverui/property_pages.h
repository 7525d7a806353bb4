// The plug-in's pages in the printer's document property sheet.
#pragma once

#include <span>

#include "driverui/oem_interfaces.h"

namespace lumo {

// Adds the pages named by the identifiers (in their order) through the sheet's pfnComPropSheet.
// Pages the sheet refuses are logged and left out; the result for the sheet is always 1.
[[nodiscard]] ULONG_PTR addPropPages(PPROPSHEETUI_INFO info, std::span<const DWORD> pageIds);

} // namespace lumo
