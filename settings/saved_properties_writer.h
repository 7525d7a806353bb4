// Writing a printer slot's saved properties: the printer's own property sheet, and the device mode the
// user confirms kept in _Prop0 ... _Prop9 of the settings folder.
#pragma once

#include <windows.h>

#include <string>

#include "platform/spooler.h"
#include "platform/system.h"
#include "settings/locations.h"

namespace settings {

// dmDeviceName holds 32 bytes; a saved file is taken as this printer's when this many characters agree.
inline constexpr size_t kComparedDeviceNameLength = 29;

// Shows the sheet of `printerName` (slot 1 ... 10) starting from the saved file when it belongs to this
// printer, else from the printer's defaults, and writes the file when the user confirms. Cancel writes
// nothing. The printer handle is closed on every path. True when the file was written.
[[nodiscard]] bool writeSavedProperties(const LookupContext& lookup, platform::Spooler& spooler,
                                        platform::System& system, HWND owner, platform::ScopedPrinter printer,
                                        const std::string& printerName, int slot);

} // namespace settings
