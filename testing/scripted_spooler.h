// A spooler double for the settings window: printers listed by the test (served in memory), a chosen
// default printer, and a property sheet that answers OK or Cancel without opening a window. Printers
// the test does not list go to the real spooler, with the sheet's prompt taken out.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace testing_support {

class ScriptedSpooler : public platform::win32::Win32Spooler {
public:
    // The bytes after the fixed part of a listed printer's device mode.
    static constexpr WORD kDriverExtra = 16;

    // EnumPrintersA level 4 lists exactly these (in this order) when set; the real spooler otherwise.
    std::optional<std::vector<std::string>> printers;
    // EnumPrintersA fails with this error on every call when set.
    std::optional<DWORD> enumError;
    // The buffer size of every EnumPrintersA call, in order.
    std::vector<DWORD> enumBufferSizes;
    // GetDefaultPrinterA: the name when set (an empty optional inside: the query fails).
    std::optional<std::optional<std::string>> defaultPrinter;

    // A call that would show a printer's property sheet (DM_IN_PROMPT).
    struct SheetCall {
        std::string printer;
        DWORD mode;
        std::string inputDeviceName; // dmDeviceName of the device mode the sheet started from, if any
    };
    std::vector<SheetCall> sheets;
    // The sheet's answers in order; IDOK when none is queued.
    std::deque<LONG> sheetAnswers;
    // What the user changes in the sheet before OK.
    std::function<void(DEVMODEA&)> userChoice;
    // The mode of every DocumentPropertiesA call, in order.
    std::vector<DWORD> documentPropertiesModes;

    // Listed printers that OpenPrinterA refuses (ERROR_ACCESS_DENIED).
    std::vector<std::string> unopenable;
    // DocumentPropertiesA's size query (mode 0) gives this instead of the device mode's size when set.
    std::optional<LONG> sizeAnswer;

    // Printer handles opened and not closed.
    int openHandles = 0;

    BOOL OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) override;
    BOOL ClosePrinter(HANDLE printer) override;
    LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, PDEVMODEA output, PDEVMODEA input,
                             DWORD mode) override;
    BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                       LPDWORD returned) override;
    BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) override;

private:
    [[nodiscard]] bool listed(const std::string& name) const;
    [[nodiscard]] LONG sheetAnswer(const std::string& printer, DWORD mode, const DEVMODEA* input);
    std::vector<std::string> handleNames_; // a listed printer's handle is its index + 1 here
};

} // namespace testing_support
