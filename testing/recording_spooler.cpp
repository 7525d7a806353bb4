// A spooler double with in-memory printers that records forms added and device modes set.
#include "testing/recording_spooler.h"

#include <algorithm>
#include <cstring>

namespace testing_support {

namespace {

constexpr size_t kPaperNameSize = 64;

BOOL notSupported() {
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

size_t alignedUp(size_t size) {
    return (size + alignof(DEVMODEA) - 1) / alignof(DEVMODEA) * alignof(DEVMODEA);
}

} // namespace

DEVMODEA letterDevMode(const std::string& deviceName) {
    DEVMODEA devMode{};
    std::strncpy(reinterpret_cast<char*>(devMode.dmDeviceName), deviceName.c_str(), CCHDEVICENAME - 1);
    devMode.dmSpecVersion = DM_SPECVERSION;
    devMode.dmSize = sizeof(DEVMODEA);
    devMode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_FORMNAME;
    devMode.dmOrientation = DMORIENT_PORTRAIT;
    devMode.dmPaperSize = DMPAPER_LETTER;
    devMode.dmCopies = 1;
    std::strcpy(reinterpret_cast<char*>(devMode.dmFormName), "Letter");
    return devMode;
}

FakePrinter& RecordingSpooler::addPrinter(const std::string& name) {
    FakePrinter printer;
    printer.name = name;
    printer.papers = {{DMPAPER_A4, "A4", {2100, 2970}}, {DMPAPER_LETTER, "Letter", {2159, 2794}}};
    printer.devMode = letterDevMode(name);
    printers.push_back(printer);
    return printers.back();
}

std::string RecordingSpooler::printerOf(HANDLE printer) const {
    const auto found = handles_.find(printer);
    return found != handles_.end() ? found->second.printer : std::string();
}

FakePrinter* RecordingSpooler::find(const std::string& name) {
    const auto found =
        std::find_if(printers.begin(), printers.end(), [&](const FakePrinter& p) { return p.name == name; });
    return found != printers.end() ? &*found : nullptr;
}

FakePrinter* RecordingSpooler::printerForHandle(HANDLE printer) {
    const auto found = handles_.find(printer);
    return found != handles_.end() ? find(found->second.printer) : nullptr;
}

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
    if ((access & PRINTER_ACCESS_ADMINISTER) != 0 && !found->administrable) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const auto handle = reinterpret_cast<HANDLE>(nextHandle_++);
    handles_[handle] = {name, access};
    *printer = handle;
    return TRUE;
}

BOOL RecordingSpooler::ClosePrinter(HANDLE printer) {
    calls.push_back("ClosePrinter");
    if (handles_.erase(printer) == 0) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LONG RecordingSpooler::DocumentPropertiesA(HWND, HANDLE, LPSTR, PDEVMODEA, PDEVMODEA, DWORD) {
    calls.push_back("DocumentPropertiesA");
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
}

int RecordingSpooler::DeviceCapabilitiesA(LPCSTR device, LPCSTR, WORD capability, LPSTR output,
                                          const DEVMODEA*) {
    calls.push_back("DeviceCapabilitiesA " + std::to_string(capability));
    FakePrinter* printer = find(device != nullptr ? device : "");
    if (printer == nullptr) {
        ::SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    const auto& papers = printer->papers;
    if (capability == DC_PAPERS && output == nullptr && printer->paperCountResult != 0) {
        return printer->paperCountResult;
    }
    if (output != nullptr) {
        for (size_t i = 0; i < papers.size(); ++i) {
            switch (capability) {
            case DC_PAPERS:
                reinterpret_cast<WORD*>(output)[i] = papers[i].code;
                break;
            case DC_PAPERNAMES:
                std::memcpy(output + i * kPaperNameSize, papers[i].name.data(),
                            std::min(papers[i].name.size(), kPaperNameSize));
                break;
            case DC_PAPERSIZE:
                reinterpret_cast<POINT*>(output)[i] = papers[i].size;
                break;
            default:
                break;
            }
        }
    }
    if (capability != DC_PAPERS && capability != DC_PAPERNAMES && capability != DC_PAPERSIZE) {
        ::SetLastError(ERROR_NOT_SUPPORTED);
        return -1;
    }
    return static_cast<int>(papers.size());
}

BOOL RecordingSpooler::GetPrinterA(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    calls.push_back("GetPrinterA " + std::to_string(level));
    FakePrinter* printer = printerForHandle(handle);
    if (printer == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (level != 2) {
        return notSupported();
    }
    if (printer->getPrinterFails) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // PRINTER_INFO_2A, then the device mode, then the printer name, as the spooler packs them.
    const size_t devModeOffset = alignedUp(sizeof(PRINTER_INFO_2A));
    const size_t nameOffset = devModeOffset + (printer->devMode ? sizeof(DEVMODEA) : 0);
    const auto total = static_cast<DWORD>(nameOffset + printer->name.size() + 1);
    *needed = total;
    if (buffer == nullptr || size < total) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memset(buffer, 0, total);
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer);
    if (printer->devMode) {
        info->pDevMode = reinterpret_cast<DEVMODEA*>(buffer + devModeOffset);
        *info->pDevMode = *printer->devMode;
    }
    info->pPrinterName = reinterpret_cast<LPSTR>(buffer + nameOffset);
    std::memcpy(info->pPrinterName, printer->name.c_str(), printer->name.size() + 1);
    return TRUE;
}

BOOL RecordingSpooler::SetPrinterA(HANDLE handle, DWORD level, LPBYTE buffer, DWORD command) {
    calls.push_back("SetPrinterA " + std::to_string(level));
    FakePrinter* printer = printerForHandle(handle);
    if (printer == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const bool administer = (handles_[handle].access & PRINTER_ACCESS_ADMINISTER) != 0;
    SetPrinterCall call{printer->name, level, command, std::nullopt, administer ? TRUE : FALSE};
    if (level == 2 && buffer != nullptr) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer);
        if (info->pDevMode != nullptr) {
            call.devMode = *info->pDevMode;
            if (administer) {
                printer->devMode = *info->pDevMode;
            }
        }
    }
    setPrinterCalls.push_back(call);
    if (!call.result) {
        ::SetLastError(ERROR_ACCESS_DENIED);
    }
    return call.result;
}

BOOL RecordingSpooler::EnumPrintersA(DWORD, LPSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                                     LPDWORD returned) {
    calls.push_back("EnumPrintersA " + std::to_string(level));
    if (level != 4) {
        return notSupported();
    }
    // The records first, then the names they point to.
    size_t total = printers.size() * sizeof(PRINTER_INFO_4A);
    for (const auto& printer : printers) {
        total += printer.name.size() + 1;
    }
    *needed = static_cast<DWORD>(total);
    *returned = 0;
    if (buffer == nullptr || size < total) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* records = reinterpret_cast<PRINTER_INFO_4A*>(buffer);
    char* names = reinterpret_cast<char*>(buffer + printers.size() * sizeof(PRINTER_INFO_4A));
    for (size_t i = 0; i < printers.size(); ++i) {
        records[i] = PRINTER_INFO_4A{names, nullptr, PRINTER_ATTRIBUTE_LOCAL};
        std::memcpy(names, printers[i].name.c_str(), printers[i].name.size() + 1);
        names += printers[i].name.size() + 1;
    }
    *returned = static_cast<DWORD>(printers.size());
    return TRUE;
}

BOOL RecordingSpooler::EnumJobsA(HANDLE, DWORD, DWORD, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD) {
    calls.push_back("EnumJobsA");
    return notSupported();
}

BOOL RecordingSpooler::SetJobA(HANDLE, DWORD, DWORD, LPBYTE, DWORD) {
    calls.push_back("SetJobA");
    return notSupported();
}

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
    if (std::find(printer->forms.begin(), printer->forms.end(), added.name) != printer->forms.end()) {
        ::SetLastError(ERROR_FILE_EXISTS);
        added.result = FALSE;
    } else {
        printer->forms.push_back(added.name);
    }
    addedForms.push_back(added);
    return added.result;
}

BOOL RecordingSpooler::GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    calls.push_back("GetDefaultPrinterA");
    if (defaultPrinter.empty()) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const auto needed = static_cast<DWORD>(defaultPrinter.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, defaultPrinter.c_str(), needed);
    *size = needed;
    return TRUE;
}

} // namespace testing_support
