// What the paper size tool knows about printers: their names, their papers with sizes, which paper
// is a printer's default, and choosing another one.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/spooler.h"

namespace quillet {

// The virtual printer, which the tool shows first.
inline constexpr char kVirtualPrinter[] = "Tandora";

struct Paper {
    short code;       // DMPAPER_*
    std::string name; // as the driver names it (ANSI)
    POINT size;       // tenths of a millimetre
};

// The printers of this computer and its connections, in the spooler's order.
[[nodiscard]] std::vector<std::string> installedPrinters(platform::Spooler& spooler);

// GetDefaultPrinter; empty when there is none.
[[nodiscard]] std::string systemDefaultPrinter(platform::Spooler& spooler);

// The requested printer when it exists (printer names compare without case), else the virtual
// printer, else the system's default printer, else the first; empty without printers.
[[nodiscard]] std::string initialPrinter(const std::vector<std::string>& printers,
                                         const std::string& requested, const std::string& systemDefault);

// The papers the driver reports through DeviceCapabilities, in its order.
[[nodiscard]] std::vector<Paper> printerPapers(platform::Spooler& spooler, const std::string& printer);

// The paper code of the user's default device mode (their own, else the printer's); nothing when it
// cannot be read.
[[nodiscard]] std::optional<short> defaultPaperCode(platform::Spooler& spooler, const std::string& printer);

// Makes the paper the user's own default paper of the printer (the per-user default device mode,
// which a user without administrator rights may change); other users and the printer's own default
// stay as they are. ERROR_SUCCESS or the error of the step that failed.
[[nodiscard]] DWORD setDefaultPaper(platform::Spooler& spooler, const std::string& printer,
                                    const Paper& paper);

// "210.0 x 297.0 mm"
[[nodiscard]] std::string sizeText(POINT tenthsOfMillimetre);

} // namespace quillet
