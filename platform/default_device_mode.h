// A printer's default device mode, as the paper tools read and change it: the printer-wide default
// (GetPrinter and SetPrinter level 2, for administrators) and the user's own default (level 9, which
// any user may change for themselves).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

#include "platform/spooler.h"

namespace platform {

// The public part of the device mode the user's documents start from: the user's own default when
// they have one, else the printer's default; nothing when neither can be read.
[[nodiscard]] std::optional<DEVMODEA> readUserDevMode(Spooler& spooler, const char* printer);

// Opens the printer for administration (SetPrinter refuses other handles), falling back to a plain
// handle for a user without that right, and applies `change` to the device mode of its
// PRINTER_INFO_2. ERROR_SUCCESS, or the error of the step that failed; ERROR_INVALID_DATA when the
// printer has no device mode.
[[nodiscard]] DWORD changeDefaultDevMode(Spooler& spooler, const char* printer,
                                         const std::function<void(DEVMODEA&)>& change);

// Applies `change` to the device mode of readUserDevMode (driver part included) and stores it as the
// user's own default through a plain handle (SetPrinter level 9): other users and the printer's own
// default stay as they are. ERROR_SUCCESS, or the error of the step that failed.
[[nodiscard]] DWORD changeUserDevMode(Spooler& spooler, const char* printer,
                                      const std::function<void(DEVMODEA&)>& change);

// Puts the paper code and the form name (cut to what dmFormName holds, zero-filled) into the device
// mode and leaves dmFields as it is.
void setPaperAndForm(DEVMODEA& devMode, short paperCode, std::string_view formName);

// setPaperAndForm, and the field bits that make a driver take the paper: the paper and form bits set,
// the custom length and width bits cleared, since a driver lets them override the chosen paper's size.
void choosePaper(DEVMODEA& devMode, short paperCode, std::string_view formName);

} // namespace platform
