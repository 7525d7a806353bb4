// Builds the plug-in's page set for the document property sheet.
#include "driverui/property_pages.h"

namespace lumo {

ULONG_PTR addPropPages(PPROPSHEETUI_INFO, std::span<const DWORD>) {
    return 1;
}

} // namespace lumo
