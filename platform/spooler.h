// The print spooler seam: the winspool operations the programs use, in their own vocabulary.
#pragma once

#include <windows.h>
#include <winspool.h>

#include "platform/scoped.h"

namespace platform {

// Results and last error exactly as the winspool function of the same name gives them.
class Spooler {
public:
    virtual ~Spooler() = default;

    virtual BOOL OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) = 0;
    virtual BOOL ClosePrinter(HANDLE printer) = 0;
    virtual LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, PDEVMODEA output,
                                     PDEVMODEA input, DWORD mode) = 0;
    virtual int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                                    const DEVMODEA* devMode) = 0;
    virtual BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) = 0;
    virtual BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD command) = 0;
    virtual BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size,
                               LPDWORD needed, LPDWORD returned) = 0;
    virtual BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer,
                           DWORD size, LPDWORD needed, LPDWORD returned) = 0;
    virtual BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command) = 0;
    virtual BOOL AddFormA(HANDLE printer, DWORD level, LPBYTE form) = 0;
    virtual BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) = 0;
};

// A printer handle closed through the spooler that opened it.
struct PrinterHandleTraits {
    using Value = HANDLE;
    Spooler* spooler = nullptr;
    static Value invalid() { return nullptr; }
    void close(Value value) const {
        if (spooler != nullptr) {
            spooler->ClosePrinter(value);
        }
    }
};
using ScopedPrinter = Scoped<PrinterHandleTraits>;

// OpenPrinterA into a holder; the holder is empty (and the last error set) when it fails.
[[nodiscard]] inline ScopedPrinter openPrinter(Spooler& spooler, const char* name,
                                               LPPRINTER_DEFAULTSA defaults = nullptr) {
    HANDLE handle = nullptr;
    if (!spooler.OpenPrinterA(const_cast<LPSTR>(name), &handle, defaults)) {
        return ScopedPrinter(nullptr, PrinterHandleTraits{&spooler});
    }
    return ScopedPrinter(handle, PrinterHandleTraits{&spooler});
}

} // namespace platform
