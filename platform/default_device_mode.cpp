// A printer's default device mode, the printer-wide one (level 2) and the user's own (level 9).
#include "platform/default_device_mode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// GetPrinter at level 2 or 9 into a buffer of its size (operator new gives the alignment the
// structures and their pointers need), and the device mode it holds. ERROR_SUCCESS or the error,
// ERROR_INVALID_DATA without a device mode.
DWORD printerDevMode(Spooler& spooler, HANDLE printer, DWORD level, std::vector<BYTE>& buffer,
                     DEVMODEA*& devMode) {
    const size_t structure = level == 2 ? sizeof(PRINTER_INFO_2A) : sizeof(PRINTER_INFO_9A);
    DWORD needed = 0;
    (void)spooler.GetPrinterA(printer, level, nullptr, 0, &needed);
    if (needed < structure) {
        const DWORD error = ::GetLastError();
        return error != ERROR_SUCCESS && error != ERROR_INSUFFICIENT_BUFFER ? error : ERROR_INVALID_DATA;
    }
    buffer.assign(needed, 0);
    if (!spooler.GetPrinterA(printer, level, buffer.data(), needed, &needed)) {
        return ::GetLastError();
    }
    devMode = level == 2 ? reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pDevMode
                         : reinterpret_cast<PRINTER_INFO_9A*>(buffer.data())->pDevMode;
    return devMode != nullptr ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

// The user's own default device mode, else the printer's (a user who never chose one has none).
DWORD userDevMode(Spooler& spooler, HANDLE printer, std::vector<BYTE>& buffer, DEVMODEA*& devMode) {
    if (printerDevMode(spooler, printer, 9, buffer, devMode) == ERROR_SUCCESS) {
        return ERROR_SUCCESS;
    }
    return printerDevMode(spooler, printer, 2, buffer, devMode);
}

} // namespace

std::optional<DEVMODEA> readUserDevMode(Spooler& spooler, const char* printerName) {
    const ScopedPrinter printer = openPrinter(spooler, printerName);
    std::vector<BYTE> buffer;
    DEVMODEA* held = nullptr;
    if (!printer || userDevMode(spooler, printer.get(), buffer, held) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // A driver's device mode may be of an older, shorter version: only what it holds is copied.
    DEVMODEA devMode{};
    std::memcpy(&devMode, held, std::min<size_t>(held->dmSize, sizeof(DEVMODEA)));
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
    DEVMODEA* devMode = nullptr;
    if (const DWORD error = printerDevMode(spooler, printer.get(), 2, buffer, devMode);
        error != ERROR_SUCCESS) {
        return error;
    }
    change(*devMode);
    if (!spooler.SetPrinterA(printer.get(), 2, buffer.data(), 0)) {
        return ::GetLastError();
    }
    return ERROR_SUCCESS;
}

DWORD changeUserDevMode(Spooler& spooler, const char* printerName,
                        const std::function<void(DEVMODEA&)>& change) {
    const ScopedPrinter printer = openPrinter(spooler, printerName);
    if (!printer) {
        return ::GetLastError();
    }
    std::vector<BYTE> buffer;
    DEVMODEA* devMode = nullptr;
    if (const DWORD error = userDevMode(spooler, printer.get(), buffer, devMode); error != ERROR_SUCCESS) {
        return error;
    }
    change(*devMode);
    PRINTER_INFO_9A info{devMode};
    if (!spooler.SetPrinterA(printer.get(), 9, reinterpret_cast<BYTE*>(&info), 0)) {
        return ::GetLastError();
    }
    return ERROR_SUCCESS;
}

void setPaperAndForm(DEVMODEA& devMode, short paperCode, std::string_view formName) {
    devMode.dmPaperSize = paperCode;
    std::memset(devMode.dmFormName, 0, sizeof(devMode.dmFormName));
    std::memcpy(devMode.dmFormName, formName.data(),
                std::min(formName.size(), sizeof(devMode.dmFormName) - 1));
}

void choosePaper(DEVMODEA& devMode, short paperCode, std::string_view formName) {
    setPaperAndForm(devMode, paperCode, formName);
    // A driver takes the paper and form only when their field bits are set.
    devMode.dmFields |= DM_PAPERSIZE | DM_FORMNAME;
    devMode.dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
}

} // namespace platform
