// The state the property pages share within the process: the sheet caption, the version text, one
// settings record and one changed flag per page. Every sheet the process shows uses the same state.
#pragma once

#include <windows.h>

#include <string>

#include "driverui/driver_settings.h"

namespace lumo {

struct PageState {
    std::wstring sheetCaption;
    std::wstring versionText;
    ApplicationSettings application{};
    ConverterSettings converter{};
    EmfSettings emf{};
    PdfSettings pdf{};
    DWORD applicationChanged = 0;
    DWORD converterChanged = 0;
    DWORD emfChanged = 0;
    DWORD pdfChanged = 0;
    // While a page fills its controls, their change notifications are not edits by the user.
    bool filling = false;
};

[[nodiscard]] PageState& pageState();

} // namespace lumo
