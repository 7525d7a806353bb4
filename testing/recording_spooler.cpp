// A spooler double with in-memory printers that records forms added and device modes set.
#include "testing/recording_spooler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "testing/spooler_records.h"

namespace testing_support {

namespace {

// The answer for calls and levels that this double does not model.
BOOL notSupported() {
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

} // namespace

DEVMODEA letterDevMode(const std::string& deviceName) {
    // A portrait Letter mode with the form name filled in; "Letter" fits well within dmFormName.
    DEVMODEA devMode = devModeFields(makeDevMode(deviceName, DMPAPER_LETTER, DMORIENT_PORTRAIT, 1, 0));
    std::strcpy(reinterpret_cast<char*>(devMode.dmFormName), "Letter");
    return devMode;
}

// Every added printer offers A4 and Letter, with sizes in tenths of a millimetre (A4 is 210 by 297
// mm), and starts with a Letter default device mode.
FakePrinter& RecordingSpooler::addPrinter(const std::string& name) {
    FakePrinter printer;
    printer.name = name;
    printer.papers = {{DMPAPER_A4, "A4", {2100, 2970}}, {DMPAPER_LETTER, "Letter", {2159, 2794}}};
    printer.devMode = letterDevMode(name);
    printers.push_back(printer);
    return printers.back();
}

// An unknown or closed handle gives an empty name.
std::string RecordingSpooler::printerOf(HANDLE printer) const {
    const PrinterHandles::Entry* open = handles_.find(printer);
    return open != nullptr ? open->printer : std::string();
}

// With duplicate names, the first printer in the list is found.
FakePrinter* RecordingSpooler::find(const std::string& name) {
    const auto found =
        std::find_if(printers.begin(), printers.end(), [&](const FakePrinter& p) { return p.name == name; });
    return found != printers.end() ? &*found : nullptr;
}

// Null for a handle that is unknown or closed, or whose printer is no longer listed.
FakePrinter* RecordingSpooler::printerForHandle(HANDLE printer) {
    const PrinterHandles::Entry* open = handles_.find(printer);
    return open != nullptr ? find(open->printer) : nullptr;
}

// Access falls back to PRINTER_ACCESS_USE when no defaults or a zero DesiredAccess are given. The
// call is recorded before any check, so refused opens also appear, as in "OpenPrinterA Office
// administer".
BOOL RecordingSpooler::OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) {
    const std::string name = printerName != nullptr ? printerName : "";
    const ACCESS_MASK access =
        defaults != nullptr && defaults->DesiredAccess != 0 ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
    calls.push_back("OpenPrinterA " + name +
                    ((access & PRINTER_ACCESS_ADMINISTER) != 0 ? " administer" : ""));
    const FakePrinter* found = find(name);
    if (found == nullptr) {
        ::SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    // An administering open of a printer that is not administrable is refused, as the spooler
    // refuses it to a user without rights.
    if ((access & PRINTER_ACCESS_ADMINISTER) != 0 && !found->administrable) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    *printer = handles_.open(name, access);
    return TRUE;
}

BOOL RecordingSpooler::ClosePrinter(HANDLE printer) {
    calls.push_back("ClosePrinter");
    return handles_.close(printer) ? TRUE : FALSE;
}

// Always fails with -1 and ERROR_NOT_SUPPORTED.
LONG RecordingSpooler::DocumentPropertiesA(HWND, HANDLE, LPSTR, PDEVMODEA, PDEVMODEA, DWORD) {
    calls.push_back("DocumentPropertiesA");
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
}

// The printer is looked up by device name rather than by handle.
int RecordingSpooler::DeviceCapabilitiesA(LPCSTR device, LPCSTR, WORD capability, LPSTR output,
                                          const DEVMODEA*) {
    calls.push_back("DeviceCapabilitiesA " + std::to_string(capability));
    FakePrinter* printer = find(device != nullptr ? device : "");
    if (printer == nullptr) {
        ::SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    // A nonzero paperCountResult replaces only the DC_PAPERS count query (null output). This lets
    // a test report a count that differs from the list it would fill.
    if (capability == DC_PAPERS && output == nullptr && printer->paperCountResult != 0) {
        return printer->paperCountResult;
    }
    if (const auto count = paperList(printer->papers, capability, output)) {
        return *count;
    }
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
}

// Checks run in order: handle, then level, then getPrinterFails. Only levels 2 and 9 are answered.
BOOL RecordingSpooler::GetPrinterA(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    calls.push_back("GetPrinterA " + std::to_string(level));
    FakePrinter* printer = printerForHandle(handle);
    if (printer == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (level != 2 && level != 9) {
        return notSupported();
    }
    if (printer->getPrinterFails) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (level == 9) {
        SpoolerRecords records;
        records.add(PRINTER_INFO_9A{});
        // Without a user device mode, pDevMode stays null, as for a user who never saved one.
        if (printer->userDevMode) {
            records.pointTo(offsetof(PRINTER_INFO_9A, pDevMode), &*printer->userDevMode, sizeof(DEVMODEA));
        }
        return records.deliver(buffer, size, needed);
    }
    PRINTER_INFO_2A info{};
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    SpoolerRecords records;
    records.add(info);
    if (printer->devMode) {
        records.pointTo(offsetof(PRINTER_INFO_2A, pDevMode), &*printer->devMode, sizeof(DEVMODEA));
    }
    records.pointToString(offsetof(PRINTER_INFO_2A, pPrinterName), printer->name);
    return records.deliver(buffer, size, needed);
}

// A write is allowed through a handle opened to administer, or at level 9 (the user's own mode),
// unless setPrinterFails is set. Every call is recorded with a copy of the passed mode, but the
// printer changes only when the write is allowed. For example, level 2 through a use-only handle
// is recorded with result FALSE, sets ERROR_ACCESS_DENIED and leaves the printer untouched.
BOOL RecordingSpooler::SetPrinterA(HANDLE handle, DWORD level, LPBYTE buffer, DWORD command) {
    calls.push_back("SetPrinterA " + std::to_string(level));
    FakePrinter* printer = printerForHandle(handle);
    if (printer == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The entry is found again, because printerForHandle has just succeeded for this handle.
    const bool administer = (handles_.find(handle)->access & PRINTER_ACCESS_ADMINISTER) != 0;
    const bool allowed = (administer || level == 9) && !printer->setPrinterFails;
    SetPrinterCall call{printer->name, level, command, std::nullopt, allowed ? TRUE : FALSE};
    // Level 2 carries the printer's default device mode, level 9 the user's own.
    const DEVMODEA* passed = nullptr;
    if (buffer != nullptr && level == 2) {
        passed = reinterpret_cast<const PRINTER_INFO_2A*>(buffer)->pDevMode;
    } else if (buffer != nullptr && level == 9) {
        passed = reinterpret_cast<const PRINTER_INFO_9A*>(buffer)->pDevMode;
    }
    if (passed != nullptr) {
        // Only sizeof(DEVMODEA) bytes are kept, so any driver-private bytes after the public
        // fields are not copied.
        call.devMode = *passed;
        if (allowed) {
            (level == 2 ? printer->devMode : printer->userDevMode) = *passed;
        }
    }
    setPrinterCalls.push_back(call);
    if (!call.result) {
        ::SetLastError(ERROR_ACCESS_DENIED);
    }
    return call.result;
}

// Flags and name are ignored, and every printer is listed at level 4.
BOOL RecordingSpooler::EnumPrintersA(DWORD, LPSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                                     LPDWORD returned) {
    calls.push_back("EnumPrintersA " + std::to_string(level));
    if (level != 4) {
        return notSupported();
    }
    SpoolerRecords records;
    for (const auto& printer : printers) {
        records.add(PRINTER_INFO_4A{nullptr, nullptr, PRINTER_ATTRIBUTE_LOCAL});
        records.pointToString(offsetof(PRINTER_INFO_4A, pPrinterName), printer.name);
    }
    *returned = 0;
    if (!records.deliver(buffer, size, needed)) {
        return FALSE;
    }
    *returned = static_cast<DWORD>(printers.size());
    return TRUE;
}

// Job calls always fail with ERROR_NOT_SUPPORTED.
BOOL RecordingSpooler::EnumJobsA(HANDLE, DWORD, DWORD, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD) {
    calls.push_back("EnumJobsA");
    return notSupported();
}

BOOL RecordingSpooler::SetJobA(HANDLE, DWORD, DWORD, LPBYTE, DWORD) {
    calls.push_back("SetJobA");
    return notSupported();
}

// Every attempt is recorded with its level, flags, name, size and imageable area, and with its
// result.
BOOL RecordingSpooler::AddFormA(HANDLE handle, DWORD level, LPBYTE form) {
    calls.push_back("AddFormA");
    FakePrinter* printer = printerForHandle(handle);
    if (printer == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const auto* info = reinterpret_cast<const FORM_INFO_1A*>(form);
    AddedForm added{
        printer->name,       level, info->Flags, info->pName != nullptr ? info->pName : "", info->Size,
        info->ImageableArea, TRUE};
    // The spooler refuses a form whose name it already has.
    added.result = addForm(printer->forms, added.name);
    addedForms.push_back(added);
    return added.result;
}

// Delivered from the defaultPrinter field set by the test.
BOOL RecordingSpooler::GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    calls.push_back("GetDefaultPrinterA");
    return deliverDefaultPrinter(defaultPrinter, buffer, size);
}

} // namespace testing_support
