// A spooler double for the settings window: listed printers in memory, a default printer, a property
// sheet that answers without a window; everything else goes to the real spooler.
#include "testing/scripted_spooler.h"

#include "testing/fake_printing.h"

#include <algorithm>
#include <cstring>

namespace testing_support {

namespace {

// Listed printers get handles kHandleBase + 1, kHandleBase + 2 and so on, one per open, so a value
// in (kHandleBase, kHandleBase + handleNames_.size()] marks a scripted handle rather than one from
// the real spooler.
constexpr uintptr_t kHandleBase = 0x7A000000;

// Builds a listed printer's device mode with makeDevMode: A4, portrait, one copy, with
// kDriverExtra trailing bytes, so the caller's buffer must hold sizeof(DEVMODEA) + kDriverExtra
// bytes.
void defaultDeviceMode(DEVMODEA& devMode, const std::string& printer) {
    const std::vector<BYTE> bytes =
        makeDevMode(printer, DMPAPER_A4, DMORIENT_PORTRAIT, 1, ScriptedSpooler::kDriverExtra);
    std::memcpy(&devMode, bytes.data(), bytes.size());
}

// Reads dmDeviceName up to its first NUL but never past CCHDEVICENAME bytes, so a name that fills
// the whole field still gives a bounded string.
std::string deviceName(const DEVMODEA* devMode) {
    if (devMode == nullptr) {
        return {};
    }
    const auto* name = reinterpret_cast<const char*>(devMode->dmDeviceName);
    return std::string(name, strnlen(name, CCHDEVICENAME));
}

} // namespace

bool ScriptedSpooler::listed(const std::string& name) const {
    // This is false whenever no list is set, which sends every printer to the real spooler.
    return printers && std::find(printers->begin(), printers->end(), name) != printers->end();
}

BOOL ScriptedSpooler::OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) {
    const std::string name = printerName != nullptr ? printerName : "";
    // The refusal list is checked before the listed printers, so a printer that is both listed and
    // unopenable fails with ERROR_ACCESS_DENIED.
    if (std::find(unopenable.begin(), unopenable.end(), name) != unopenable.end()) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (listed(name)) {
        // Every open gets a new slot, even for a name that is already open, so handles are never
        // reused: the third open gives kHandleBase + 3.
        handleNames_.push_back(name);
        *printer = reinterpret_cast<HANDLE>(kHandleBase + handleNames_.size());
        ++openHandles;
        return TRUE;
    }
    if (printers) {
        // With a listed set, only those printers exist.
        ::SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    // Handles from the real spooler are counted as well, so openHandles covers both kinds.
    const BOOL opened = Win32Spooler::OpenPrinterA(printerName, printer, defaults);
    if (opened) {
        ++openHandles;
    }
    return opened;
}

BOOL ScriptedSpooler::ClosePrinter(HANDLE printer) {
    --openHandles;
    const auto value = reinterpret_cast<uintptr_t>(printer);
    // Closing a scripted handle leaves its slot in handleNames_ and only reports success.
    if (value > kHandleBase && value <= kHandleBase + handleNames_.size()) {
        return TRUE;
    }
    return Win32Spooler::ClosePrinter(printer);
}

// Records the sheet call, including the input device name only when DM_IN_BUFFER says the input is
// to be read, then pops the next queued answer; the answer is IDOK when none is queued.
LONG ScriptedSpooler::sheetAnswer(const std::string& printer, DWORD mode, const DEVMODEA* input) {
    sheets.push_back({printer, mode, (mode & DM_IN_BUFFER) != 0 ? deviceName(input) : std::string()});
    if (sheetAnswers.empty()) {
        return IDOK;
    }
    const LONG answer = sheetAnswers.front();
    sheetAnswers.pop_front();
    return answer;
}

LONG ScriptedSpooler::DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceNameArgument,
                                          PDEVMODEA output, PDEVMODEA input, DWORD mode) {
    documentPropertiesModes.push_back(mode);
    const std::string printerName = deviceNameArgument != nullptr ? deviceNameArgument : "";
    const auto value = reinterpret_cast<uintptr_t>(printer);
    const bool scripted = value > kHandleBase && value <= kHandleBase + handleNames_.size();
    // For a handle from the real spooler, the sheet is answered here. The real driver runs only
    // after IDOK, and with DM_IN_PROMPT cleared so that no window opens; userChoice then edits
    // what the driver wrote.
    if (!scripted) {
        LONG result = IDOK;
        if ((mode & DM_IN_PROMPT) != 0) {
            result = sheetAnswer(printerName, mode, input);
            if (result != IDOK) {
                return result;
            }
        }
        const LONG real = Win32Spooler::DocumentPropertiesA(owner, printer, deviceNameArgument, output, input,
                                                            mode & ~DM_IN_PROMPT);
        if ((mode & DM_IN_PROMPT) != 0 && real == IDOK && output != nullptr && userChoice) {
            userChoice(*output);
        }
        return real;
    }
    // Mode 0 is the size query. Its answer is sizeof(DEVMODEA) + 16 unless sizeAnswer is set, in
    // which case that value is returned with ERROR_INVALID_HANDLE as the last error.
    if (mode == 0) {
        if (sizeAnswer) {
            ::SetLastError(ERROR_INVALID_HANDLE);
            return *sizeAnswer;
        }
        return static_cast<LONG>(sizeof(DEVMODEA) + kDriverExtra);
    }
    LONG result = IDOK;
    if ((mode & DM_IN_PROMPT) != 0) {
        result = sheetAnswer(printerName, mode, input);
    }
    // A cancelled sheet leaves output untouched. With an input buffer, the input is copied whole,
    // driver extra included; otherwise the default A4 mode is written. userChoice applies only
    // when the sheet was shown.
    if (result == IDOK && output != nullptr && (mode & DM_OUT_BUFFER) != 0) {
        if ((mode & DM_IN_BUFFER) != 0 && input != nullptr) {
            std::memmove(output, input, sizeof(DEVMODEA) + kDriverExtra);
        } else {
            defaultDeviceMode(*output, printerName);
        }
        if ((mode & DM_IN_PROMPT) != 0 && userChoice) {
            userChoice(*output);
        }
    }
    return result;
}

BOOL ScriptedSpooler::EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size,
                                    LPDWORD needed, LPDWORD returned) {
    enumBufferSizes.push_back(size);
    if (enumError) {
        *needed = 0;
        *returned = 0;
        ::SetLastError(*enumError);
        return FALSE;
    }
    // With no list set, or for any level other than 4, the call goes to the real spooler.
    if (!printers || level != 4) {
        return Win32Spooler::EnumPrintersA(flags, name, level, buffer, size, needed, returned);
    }
    // The records first, then the names, as the spooler lays them out.
    const size_t records = printers->size() * sizeof(PRINTER_INFO_4A);
    // Example: printers "A" and "BC" need 2 * sizeof(PRINTER_INFO_4A) + 2 + 3 bytes, since each
    // name takes its NUL.
    size_t total = records;
    for (const auto& printer : *printers) {
        total += printer.size() + 1;
    }
    *needed = static_cast<DWORD>(total);
    *returned = 0;
    // On a short buffer, needed still carries the full size so the caller can retry with it, and
    // returned stays 0.
    if (size < total) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* info = reinterpret_cast<PRINTER_INFO_4A*>(buffer);
    char* strings = reinterpret_cast<char*>(buffer + records);
    for (size_t index = 0; index < printers->size(); ++index) {
        const std::string& printer = (*printers)[index];
        std::memcpy(strings, printer.c_str(), printer.size() + 1);
        // Each record points at its name inside the same buffer, has a null server name and is
        // marked as a local printer.
        info[index] = {strings, nullptr, PRINTER_ATTRIBUTE_LOCAL};
        strings += printer.size() + 1;
    }
    *returned = static_cast<DWORD>(printers->size());
    return TRUE;
}

BOOL ScriptedSpooler::GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    // If defaultPrinter is unset, the real default is used; if it is set but empty inside, there
    // is no default and the call fails with ERROR_FILE_NOT_FOUND.
    if (!defaultPrinter) {
        return Win32Spooler::GetDefaultPrinterA(buffer, size);
    }
    if (!*defaultPrinter) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string& printer = **defaultPrinter;
    // size counts bytes including the terminating NUL, so a name "P1" needs 3; when too small, it
    // is set to that need.
    if (*size < printer.size() + 1) {
        *size = static_cast<DWORD>(printer.size() + 1);
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, printer.c_str(), printer.size() + 1);
    *size = static_cast<DWORD>(printer.size() + 1);
    return TRUE;
}

} // namespace testing_support
