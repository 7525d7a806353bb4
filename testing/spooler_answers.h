// What both in-memory spooler doubles answer alike: device modes, printer handles, the paper lists of
// DeviceCapabilities, the default printer's name, and a printer's forms.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A driver's device mode: the fixed part (dmSize = sizeof(DEVMODEA)) with paper, orientation and copies
// marked in dmFields, then `driverExtra` private bytes of the value 0xA5.
[[nodiscard]] std::vector<BYTE> makeDevMode(const std::string& device, short paperSize = DMPAPER_A4,
                                            short orientation = DMORIENT_PORTRAIT, short copies = 1,
                                            WORD driverExtra = 8);
// The fixed part of a device mode held in bytes (zero-filled when they are fewer).
[[nodiscard]] DEVMODEA devModeFields(const std::vector<BYTE>& bytes);

struct PaperEntry {
    WORD code = DMPAPER_A4;
    std::string name = "A4"; // up to 64 bytes; a name of 64 fills its field without a terminating zero
    POINT size{2100, 2970};  // tenths of a millimetre
};

// DC_PAPERS, DC_PAPERNAMES or DC_PAPERSIZE of these papers, written into the output when there is one:
// the number of papers. Nothing for another capability.
[[nodiscard]] std::optional<int> paperList(const std::vector<PaperEntry>& papers, WORD capability,
                                           LPSTR output);

// GetDefaultPrinterA's two-call protocol for this name; no default printer when it is empty.
BOOL deliverDefaultPrinter(const std::string& name, LPSTR buffer, LPDWORD size);

// AddFormA on a printer that has these forms: refused with ERROR_FILE_EXISTS when the name is there.
BOOL addForm(std::vector<std::string>& forms, const std::string& name);

// Open printer handles: fake values counted from `first`, each with its printer and the access it was
// opened for.
class PrinterHandles {
public:
    explicit PrinterHandles(UINT_PTR first = 0x1000) : next_(first) {}

    struct Entry {
        std::string printer;
        ACCESS_MASK access;
    };

    [[nodiscard]] HANDLE open(const std::string& printer, ACCESS_MASK access = PRINTER_ACCESS_USE);
    // False (ERROR_INVALID_HANDLE set) for a handle that is not open.
    bool close(HANDLE handle);
    // Null for a handle that is not open.
    [[nodiscard]] const Entry* find(HANDLE handle) const;
    [[nodiscard]] size_t count() const { return entries_.size(); }

private:
    std::map<HANDLE, Entry> entries_;
    UINT_PTR next_;
};

} // namespace testing_support
