// A spooler double with in-memory printers: each printer has papers (DeviceCapabilities), a device
// mode (GetPrinter level 2) and forms (AddForm); the double records what was added and set, and
// counts open handles so that tests see every handle closed. As the Windows spooler, it lets
// SetPrinter level 2 change a printer only through a handle opened with PRINTER_ACCESS_ADMINISTER (a
// handle opened without defaults has PRINTER_ACCESS_USE), while level 9, the user's own default device
// mode, takes any handle. EnumPrinters gives level 4 only; calls it does not model fail with
// ERROR_NOT_SUPPORTED.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/spooler.h"
#include "testing/spooler_answers.h"

namespace testing_support {

struct FakePrinter {
    std::string name;
    std::vector<PaperEntry> papers;
    std::optional<DEVMODEA> devMode;     // empty: GetPrinter level 2 gives no device mode
    std::optional<DEVMODEA> userDevMode; // the user's own default (level 9); empty until one is set
    std::vector<std::string> forms;      // the form names the printer has
    bool getPrinterFails = false;
    int paperCountResult = 0;     // when not 0, DeviceCapabilities(DC_PAPERS) without buffer gives this
    bool administrable = true;    // false: opening for administration is refused, as for a plain user
    bool setPrinterFails = false; // SetPrinter fails with ERROR_ACCESS_DENIED whatever the handle
};

struct AddedForm {
    std::string printer;
    DWORD level;
    DWORD flags;
    std::string name; // the exact bytes passed
    SIZEL size;
    RECTL imageableArea;
    BOOL result;
};

struct SetPrinterCall {
    std::string printer;
    DWORD level;
    DWORD command;
    std::optional<DEVMODEA> devMode; // the public part as passed
    BOOL result;
};

// A device mode as a printer driver gives it: Letter, portrait, one copy, paper and form bits set.
[[nodiscard]] DEVMODEA letterDevMode(const std::string& deviceName);

class RecordingSpooler : public platform::Spooler {
public:
    std::vector<FakePrinter> printers;
    std::vector<AddedForm> addedForms;
    std::vector<SetPrinterCall> setPrinterCalls;
    std::vector<std::string> calls; // "OpenPrinterA Corvallo", "AddFormA", ... in order
    std::string defaultPrinter;     // what GetDefaultPrinterA gives; none when empty

    // A printer with A4 and Letter papers and a Letter device mode.
    FakePrinter& addPrinter(const std::string& name);
    [[nodiscard]] int openHandles() const { return static_cast<int>(handles_.count()); }
    // The printer name of an open handle (empty when it is not open).
    [[nodiscard]] std::string printerOf(HANDLE printer) const;

    BOOL OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) override;
    BOOL ClosePrinter(HANDLE printer) override;
    LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, PDEVMODEA output, PDEVMODEA input,
                             DWORD mode) override;
    int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                            const DEVMODEA* devMode) override;
    BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) override;
    BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD command) override;
    BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                       LPDWORD returned) override;
    BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer, DWORD size,
                   LPDWORD needed, LPDWORD returned) override;
    BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command) override;
    BOOL AddFormA(HANDLE printer, DWORD level, LPBYTE form) override;
    BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) override;

private:
    FakePrinter* find(const std::string& name);
    FakePrinter* printerForHandle(HANDLE printer);

    PrinterHandles handles_;
};

} // namespace testing_support
