// Changing a printer's own default device mode through GetPrinter and SetPrinter level 2.
#include "platform/default_device_mode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// GetPrinter level 2 into a buffer of its size (operator new gives the alignment PRINTER_INFO_2A and
// its pointers need); ERROR_SUCCESS or the error, ERROR_INVALID_DATA without a device mode.
DWORD printerInfo2(Spooler& spooler, HANDLE printer, std::vector<BYTE>& buffer) {
    DWORD needed = 0;
    (void)spooler.GetPrinterA(printer, 2, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_2A)) {
        const DWORD error = ::GetLastError();
        return error != ERROR_SUCCESS && error != ERROR_INSUFFICIENT_BUFFER ? error : ERROR_INVALID_DATA;
    }
    buffer.assign(needed, 0);
    if (!spooler.GetPrinterA(printer, 2, buffer.data(), needed, &needed)) {
        return ::GetLastError();
    }
    return reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pDevMode != nullptr ? ERROR_SUCCESS
                                                                                  : ERROR_INVALID_DATA;
}

} // namespace

std::optional<DEVMODEA> readDefaultDevMode(Spooler& spooler, const char* printerName) {
    const ScopedPrinter printer = openPrinter(spooler, printerName);
    std::vector<BYTE> buffer;
    if (!printer || printerInfo2(spooler, printer.get(), buffer) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // A driver's device mode may be of an older, shorter version: only what it holds is copied.
    const DEVMODEA& held = *reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pDevMode;
    DEVMODEA devMode{};
    std::memcpy(&devMode, &held, std::min<size_t>(held.dmSize, sizeof(DEVMODEA)));
    return devMode;
}

DWORD changeDefaultDevMode(Spooler& spooler, const char* printerName,
                           const std::function<void(DEVMODEA&)>& change) {
    PRINTER_DEFAULTSA administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ScopedPrinter printer = openPrinter(spooler, printerName, &administer);
    if (!printer) {
        printer = openPrinter(spooler, printerName);
    }
    if (!printer) {
        return ::GetLastError();
    }
    std::vector<BYTE> buffer;
    if (const DWORD error = printerInfo2(spooler, printer.get(), buffer); error != ERROR_SUCCESS) {
        return error;
    }
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    change(*info->pDevMode);
    if (!spooler.SetPrinterA(printer.get(), 2, buffer.data(), 0)) {
        return ::GetLastError();
    }
    return ERROR_SUCCESS;
}

void choosePaper(DEVMODEA& devMode, short paperCode, std::string_view formName) {
    devMode.dmPaperSize = paperCode;
    std::memset(devMode.dmFormName, 0, sizeof(devMode.dmFormName));
    std::memcpy(devMode.dmFormName, formName.data(),
                std::min(formName.size(), sizeof(devMode.dmFormName) - 1));
    // A driver takes the paper and form only when their field bits are set.
    devMode.dmFields |= DM_PAPERSIZE | DM_FORMNAME;
    devMode.dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
}

} // namespace platform
