// Changing a printer's own default device mode (its printer-wide paper and settings), as the paper
// tools do: GetPrinter level 2, the caller's change, SetPrinter level 2.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

#include "platform/spooler.h"

namespace platform {

// The public part of the printer's default device mode (GetPrinter level 2 through a plain handle);
// nothing when the printer cannot be read or has no device mode.
[[nodiscard]] std::optional<DEVMODEA> readDefaultDevMode(Spooler& spooler, const char* printer);

// Opens the printer for administration (SetPrinter refuses other handles), falling back to a plain
// handle for a user without that right, and applies `change` to the device mode of its
// PRINTER_INFO_2. ERROR_SUCCESS, or the error of the step that failed; ERROR_INVALID_DATA when the
// printer has no device mode.
[[nodiscard]] DWORD changeDefaultDevMode(Spooler& spooler, const char* printer,
                                         const std::function<void(DEVMODEA&)>& change);

// Chooses a paper by code and form name (cut to what dmFormName holds). The custom length and width
// bits are cleared, since a driver lets them override the chosen paper's size.
void choosePaper(DEVMODEA& devMode, short paperCode, std::string_view formName);

} // namespace platform
