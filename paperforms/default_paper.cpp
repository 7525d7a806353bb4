// A4 as the default paper of "Corvallo": its printer-wide device mode through GetPrinter/SetPrinter.
#include <cstring>
#include <vector>

#include "paperforms/form_table.h"
#include "paperforms/paper_forms_tool.h"

namespace paperforms {

void makeA4DefaultPaper(platform::Spooler& spooler) {
    // SetPrinter changes the printer's defaults only through a handle opened for administration (a
    // handle without defaults may only print). A user without that right gets the plain handle, and
    // SetPrinter then fails as silently as every other step.
    PRINTER_DEFAULTSA administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
    platform::ScopedPrinter printer = platform::openPrinter(spooler, kTargetPrinter, &administer);
    if (!printer) {
        printer = platform::openPrinter(spooler, kTargetPrinter);
    }
    if (!printer) {
        return;
    }
    DWORD needed = 0;
    (void)spooler.GetPrinterA(printer.get(), 2, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_2A)) {
        return;
    }
    // operator new gives the alignment that PRINTER_INFO_2A and its pointers need.
    std::vector<BYTE> buffer(needed);
    if (!spooler.GetPrinterA(printer.get(), 2, buffer.data(), needed, &needed)) {
        return;
    }
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    // A printer without a device mode has no default paper to change.
    if (info->pDevMode == nullptr) {
        return;
    }
    DEVMODEA& devMode = *info->pDevMode;
    devMode.dmPaperSize = DMPAPER_A4;
    std::memset(devMode.dmFormName, 0, sizeof(devMode.dmFormName));
    std::memcpy(devMode.dmFormName, "A4", 2);
    // A driver takes the paper and form only when their field bits are set; a device mode that
    // lacked them would otherwise keep its old paper.
    devMode.dmFields |= DM_PAPERSIZE | DM_FORMNAME;
    (void)spooler.SetPrinterA(printer.get(), 2, buffer.data(), 0);
}

} // namespace paperforms
