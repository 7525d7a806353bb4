// The in-memory print spooler: printers, device modes, papers, queues, forms, and the call record.
#include "testing/fake_printing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "testing/spooler_records.h"

namespace testing_support {

namespace {

// PRINTER_INFO_1, 2, 4 or 5 of one printer; false for another level.
bool addPrinterInfo(SpoolerRecords& records, const MemoryPrinter& printer, DWORD level) {
    // Each case adds the structure with its pointer fields null and then fills those fields by
    // their offset through the records, so add must come before the pointer calls. Any other level
    // gives false, which callers turn into ERROR_INVALID_LEVEL.
    switch (level) {
    case 1: {
        records.add(PRINTER_INFO_1A{PRINTER_ENUM_LOCAL, nullptr, nullptr, nullptr});
        // Built as name, driver and a trailing comma. A printer "P" with the default driver gives
        // "P,Fake Printer Driver,".
        records.pointToString(offsetof(PRINTER_INFO_1A, pDescription),
                              printer.name + "," + printer.driver + ",");
        records.pointToString(offsetof(PRINTER_INFO_1A, pName), printer.name);
        records.pointToString(offsetof(PRINTER_INFO_1A, pComment), "");
        return true;
    }
    case 2: {
        PRINTER_INFO_2A info{};
        info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
        // The job count follows the printer's queue, so adding or cancelling jobs changes it.
        info.cJobs = DWORD(printer.jobs.size());
        records.add(info);
        records.pointToString(offsetof(PRINTER_INFO_2A, pPrinterName), printer.name);
        records.pointToString(offsetof(PRINTER_INFO_2A, pShareName), "");
        records.pointToString(offsetof(PRINTER_INFO_2A, pPortName), printer.port);
        records.pointToString(offsetof(PRINTER_INFO_2A, pDriverName), printer.driver);
        records.pointToString(offsetof(PRINTER_INFO_2A, pComment), "");
        records.pointToString(offsetof(PRINTER_INFO_2A, pLocation), "");
        // Points at the printer's stored default device mode, all of its bytes including any
        // driver-private part.
        records.pointTo(offsetof(PRINTER_INFO_2A, pDevMode), printer.defaultDevMode.data(),
                        printer.defaultDevMode.size());
        records.pointToString(offsetof(PRINTER_INFO_2A, pPrintProcessor), "winprint");
        records.pointToString(offsetof(PRINTER_INFO_2A, pDatatype), "RAW");
        return true;
    }
    case 4: {
        records.add(PRINTER_INFO_4A{nullptr, nullptr, PRINTER_ATTRIBUTE_LOCAL});
        records.pointToString(offsetof(PRINTER_INFO_4A, pPrinterName), printer.name);
        return true;
    }
    case 5: {
        // Fixed values for the two timeout fields that follow Attributes.
        records.add(PRINTER_INFO_5A{nullptr, nullptr, PRINTER_ATTRIBUTE_LOCAL, 15000, 45000});
        records.pointToString(offsetof(PRINTER_INFO_5A, pPrinterName), printer.name);
        records.pointToString(offsetof(PRINTER_INFO_5A, pPortName), printer.port);
        return true;
    }
    default:
        return false;
    }
}

// Position is 1-based, and EnumJobsA passes the queue index plus one.
void addJobInfo(SpoolerRecords& records, const MemoryPrinter& printer, const QueueJob& job, DWORD position) {
    JOB_INFO_1A info{};
    info.JobId = job.id;
    info.Status = job.status;
    info.Position = position;
    records.add(info);
    records.pointToString(offsetof(JOB_INFO_1A, pPrinterName), printer.name);
    records.pointToString(offsetof(JOB_INFO_1A, pUserName), job.user);
    records.pointToString(offsetof(JOB_INFO_1A, pDocument), job.document);
    records.pointToString(offsetof(JOB_INFO_1A, pDatatype), "NT EMF 1.008");
}

} // namespace

// A4 is 2480 x 3508 pixels at 300 dpi. With margins the printable area is 2480 - 150 = 2330 by
// 3508 - 300 = 3208, with offsets 75 and 150.
std::map<int, int> a4Caps(bool margins) {
    const int insetX = margins ? 75 : 0;
    const int insetY = margins ? 150 : 0;
    return {{HORZRES, 2480 - 2 * insetX},
            {VERTRES, 3508 - 2 * insetY},
            {HORZSIZE, margins ? 204 : 210},
            {VERTSIZE, margins ? 271 : 297},
            {LOGPIXELSX, 300},
            {LOGPIXELSY, 300},
            {PHYSICALWIDTH, 2480},
            {PHYSICALHEIGHT, 3508},
            {PHYSICALOFFSETX, insetX},
            {PHYSICALOFFSETY, insetY}};
}

FakePrinting::FakePrinting() = default;
FakePrinting::~FakePrinting() = default;

MemoryPrinter& FakePrinting::addPrinter(const std::string& name) {
    // printers_ is a deque, so the reference returned here stays valid when more printers are
    // added later.
    MemoryPrinter& added = printers_.emplace_back();
    added.name = name;
    added.defaultDevMode = makeDevMode(name);
    added.papers.push_back(PaperEntry{});
    added.caps = a4Caps();
    return added;
}

MemoryPrinter* FakePrinting::printer(const std::string& name) {
    // The first printer with exactly this name. addPrinter does not refuse duplicates, so a second
    // printer of the same name is never found here.
    const auto found = std::find_if(printers_.begin(), printers_.end(),
                                    [&](const MemoryPrinter& p) { return p.name == name; });
    return found == printers_.end() ? nullptr : &*found;
}

void FakePrinting::addMetafile(const std::string& path, const RECTL& frame) {
    // Adding the same path again replaces its frame.
    metafiles_[path] = frame;
}

void FakePrinting::removeMetafile(const std::string& path) {
    metafiles_.erase(path);
}

void FakePrinting::fail(const std::string& function, const std::string& printer, int occurrence,
                        DWORD lastError) {
    failures_.push_back({function, printer, occurrence, lastError});
}

bool FakePrinting::record(PrintCall call) {
    // onCall sees the call before it is counted and before any injected failure marks it.
    if (onCall) {
        onCall(call);
    }
    // There are two counters per function: one over all calls, keyed by an empty printer, and one
    // per printer. For example, the third OpenPrinterA overall that is the first on "P" fails both
    // fail("OpenPrinterA", {}, 3) and fail("OpenPrinterA", "P", 1).
    const int anyCount = ++callCounts_[{call.function, std::string()}];
    const int printerCount = call.printer.empty() ? 0 : ++callCounts_[{call.function, call.printer}];
    // Failures are tried in the order fail added them, and the first match wins. Every call is
    // counted and stored whether or not it fails.
    for (const auto& failure : failures_) {
        if (failure.function != call.function ||
            (!failure.printer.empty() && failure.printer != call.printer)) {
            continue;
        }
        const int count = failure.printer.empty() ? anyCount : printerCount;
        // Occurrence 0 matches every call. Any other value matches only that one numbered call, so
        // the failure fires once.
        if (failure.occurrence == 0 || failure.occurrence == count) {
            call.failed = true;
            calls.push_back(std::move(call));
            ::SetLastError(failure.lastError);
            return true;
        }
    }
    calls.push_back(std::move(call));
    return false;
}

std::vector<PrintCall> FakePrinting::callsOf(const std::string& function, const std::string& printer) const {
    std::vector<PrintCall> result;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(result), [&](const PrintCall& call) {
        return call.function == function && (printer.empty() || call.printer == printer);
    });
    return result;
}

std::vector<PrintedDocument> FakePrinting::documentsOf(const std::string& printer) const {
    std::vector<PrintedDocument> result;
    std::copy_if(documents.begin(), documents.end(), std::back_inserter(result),
                 [&](const PrintedDocument& document) { return document.printer == printer; });
    return result;
}

size_t FakePrinting::openDocuments() const {
    return size_t(std::count_if(documents.begin(), documents.end(), [](const PrintedDocument& document) {
        return document.end == PrintedDocument::End::Open;
    }));
}

MemoryPrinter* FakePrinting::printerOfHandle(HANDLE handle) {
    // Null for a handle that is unknown or already closed, and for one whose printer name no
    // longer finds a printer.
    const PrinterHandles::Entry* open = printerHandles_.find(handle);
    return open == nullptr ? nullptr : printer(open->printer);
}

MemoryPrinter* FakePrinting::recordOnHandle(PrintCall call, HANDLE handle) {
    MemoryPrinter* target = printerOfHandle(handle);
    // The printer is filled in before recording so that per-printer failures can match. An unknown
    // handle is recorded with no printer.
    call.printer = target != nullptr ? target->name : "";
    if (record(std::move(call))) {
        return nullptr;
    }
    // Only reached without an injected failure, so an injected error is never overwritten.
    if (target == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
    }
    return target;
}

BOOL FakePrinting::OpenPrinterA(LPSTR printerName, LPHANDLE handle, LPPRINTER_DEFAULTSA) {
    const std::string name = printerName != nullptr ? printerName : "";
    // Cleared first, so every failing path leaves the caller's handle null.
    if (handle != nullptr) {
        *handle = nullptr;
    }
    // The name serves both as the printer, for failure matching, and as the call's text.
    if (record(PrintCall("OpenPrinterA", name, name))) {
        return FALSE;
    }
    if (printer(name) == nullptr || handle == nullptr) {
        ::SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    *handle = printerHandles_.open(name);
    return TRUE;
}

BOOL FakePrinting::ClosePrinter(HANDLE handle) {
    const MemoryPrinter* known = printerOfHandle(handle);
    if (record(PrintCall("ClosePrinter", known != nullptr ? known->name : ""))) {
        return FALSE;
    }
    // Closing an unknown or already closed handle fails here, after the call was recorded.
    return printerHandles_.close(handle) ? TRUE : FALSE;
}

LONG FakePrinting::DocumentPropertiesA(HWND, HANDLE handle, LPSTR deviceName, PDEVMODEA output,
                                       PDEVMODEA input, DWORD mode) {
    // With a handle, the handle picks the printer and deviceName is ignored. Without one, the name
    // does.
    MemoryPrinter* target =
        handle != nullptr ? printerOfHandle(handle) : printer(deviceName != nullptr ? deviceName : "");
    PrintCall call{"DocumentPropertiesA", target != nullptr ? target->name : ""};
    call.number = mode;
    if ((mode & DM_IN_BUFFER) != 0 && input != nullptr) {
        const auto* bytes = reinterpret_cast<const BYTE*>(input);
        // Copies the public fields plus the driver-private bytes, dmSize + dmDriverExtra, from the
        // caller's structure.
        call.devMode.assign(bytes, bytes + input->dmSize + input->dmDriverExtra);
    }
    // Kept because the call, with its copy, is moved into the record on the next line.
    const std::vector<BYTE> inputBytes = call.devMode;
    if (record(std::move(call))) {
        return -1;
    }
    if (target == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    // Mode 0 asks for the size of the full device mode.
    if (mode == 0) {
        return LONG(target->defaultDevMode.size());
    }
    std::vector<BYTE> merged = target->defaultDevMode;
    // The input overwrites the start of the default, up to the shorter length. A 220-byte default
    // and a 156-byte input keep default bytes 156 to 219. Without DM_IN_BUFFER the input is empty
    // and the default passes through.
    std::memcpy(merged.data(), inputBytes.data(), std::min(merged.size(), inputBytes.size()));
    if ((mode & DM_IN_PROMPT) != 0) {
        if (promptEdit) {
            DEVMODEA fields = devModeFields(merged);
            promptEdit(fields);
            std::memcpy(merged.data(), &fields, std::min(merged.size(), sizeof(fields)));
        }
        // promptAnswer applies even without promptEdit. Cancelling returns before output and
        // update, so neither the caller's buffer nor the stored default changes.
        if (promptAnswer == IDCANCEL) {
            return IDCANCEL;
        }
    }
    if ((mode & DM_OUT_BUFFER) != 0) {
        if (output == nullptr) {
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        // Copies the whole merged size, so the output buffer must hold the size that mode 0
        // reports.
        std::memcpy(output, merged.data(), merged.size());
    }
    if ((mode & DM_UPDATE) != 0) {
        // Only DM_UPDATE stores the merged mode as the printer's new default. Output alone leaves
        // it unchanged.
        target->defaultDevMode = merged;
    }
    return IDOK;
}

// Port and device mode are ignored, and only the name picks the printer.
int FakePrinting::DeviceCapabilitiesA(LPCSTR device, LPCSTR, WORD capability, LPSTR output, const DEVMODEA*) {
    const std::string name = device != nullptr ? device : "";
    PrintCall call{"DeviceCapabilitiesA", name, name};
    call.number = capability;
    if (record(std::move(call))) {
        return -1;
    }
    const MemoryPrinter* target = printer(name);
    if (target == nullptr) {
        ::SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    // When paperList answers the capability from the printer's papers, its count is returned.
    // Otherwise the switch answers.
    if (const auto count = paperList(target->papers, capability, output)) {
        return *count;
    }
    switch (capability) {
    case DC_ORIENTATION:
        // DC_ORIENTATION answers a rotation in degrees and DC_COPIES the maximum number of copies.
        // Every other capability gives 0.
        return 90;
    case DC_COPIES:
        return 999;
    default:
        return 0;
    }
}

BOOL FakePrinting::GetPrinterA(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    PrintCall call("GetPrinterA");
    call.number = level;
    MemoryPrinter* target = recordOnHandle(std::move(call), handle);
    if (target == nullptr) {
        return FALSE;
    }
    SpoolerRecords records;
    if (!addPrinterInfo(records, *target, level)) {
        ::SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    return records.deliver(buffer, size, needed);
}

BOOL FakePrinting::SetPrinterA(HANDLE handle, DWORD level, LPBYTE buffer, DWORD command) {
    PrintCall call("SetPrinterA");
    call.number = level;
    // point.x carries the command, because number already holds the level.
    call.point.x = LONG(command);
    MemoryPrinter* target = recordOnHandle(std::move(call), handle);
    if (target == nullptr) {
        return FALSE;
    }
    const DEVMODEA* mode = nullptr;
    // Levels 2, 8 and 9 carry a device mode, and 8 is read through the level 9 layout. Other
    // levels, or a null buffer, change nothing and still return TRUE.
    if (level == 2 && buffer != nullptr) {
        mode = reinterpret_cast<const PRINTER_INFO_2A*>(buffer)->pDevMode;
    } else if ((level == 8 || level == 9) && buffer != nullptr) {
        mode = reinterpret_cast<const PRINTER_INFO_9A*>(buffer)->pDevMode;
    }
    if (mode != nullptr) {
        const auto* bytes = reinterpret_cast<const BYTE*>(mode);
        // Replaces the default with the caller's full bytes, driver-private part included.
        target->defaultDevMode.assign(bytes, bytes + mode->dmSize + mode->dmDriverExtra);
    }
    return TRUE;
}

BOOL FakePrinting::EnumPrintersA(DWORD, LPSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                                 LPDWORD returned) {
    if (returned != nullptr) {
        *returned = 0;
    }
    PrintCall call{"EnumPrintersA"};
    call.number = level;
    if (record(std::move(call))) {
        return FALSE;
    }
    SpoolerRecords records;
    // Flags and name are ignored, so every printer is listed in the order it was added. One bad
    // level fails the whole call.
    for (const auto& each : printers_) {
        if (!addPrinterInfo(records, each, level)) {
            ::SetLastError(ERROR_INVALID_LEVEL);
            return FALSE;
        }
    }
    if (!records.deliver(buffer, size, needed)) {
        return FALSE;
    }
    if (returned != nullptr) {
        *returned = DWORD(printers_.size());
    }
    return TRUE;
}

BOOL FakePrinting::EnumJobsA(HANDLE handle, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer,
                             DWORD size, LPDWORD needed, LPDWORD returned) {
    if (returned != nullptr) {
        *returned = 0;
    }
    PrintCall call("EnumJobsA");
    call.number = level;
    MemoryPrinter* target = recordOnHandle(std::move(call), handle);
    if (target == nullptr) {
        return FALSE;
    }
    if (level != 1) {
        ::SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    SpoolerRecords records;
    DWORD listed = 0;
    // firstJob is a 0-based queue index. With firstJob 1 and jobCount 2 on a 4-job queue, indices
    // 1 and 2 are listed at positions 2 and 3.
    for (DWORD i = firstJob; i < target->jobs.size() && listed < jobCount; ++i, ++listed) {
        addJobInfo(records, *target, target->jobs[i], i + 1);
    }
    // An empty listing succeeds with needed 0 without delivery, whatever the buffer.
    if (listed == 0) {
        if (needed != nullptr) {
            *needed = 0;
        }
        return TRUE;
    }
    if (!records.deliver(buffer, size, needed)) {
        return FALSE;
    }
    if (returned != nullptr) {
        *returned = listed;
    }
    return TRUE;
}

BOOL FakePrinting::SetJobA(HANDLE handle, DWORD jobId, DWORD level, LPBYTE, DWORD command) {
    // The job id goes into the text as a decimal string, so callsOf results show which job was
    // meant.
    PrintCall call("SetJobA", {}, std::to_string(jobId));
    call.number = command;
    call.point.x = LONG(level);
    MemoryPrinter* target = recordOnHandle(std::move(call), handle);
    if (target == nullptr) {
        return FALSE;
    }
    const auto job = std::find_if(target->jobs.begin(), target->jobs.end(),
                                  [&](const QueueJob& each) { return each.id == jobId; });
    if (job == target->jobs.end()) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only cancel and delete remove the job. Any other command on an existing job succeeds and
    // changes nothing.
    if (command == JOB_CONTROL_CANCEL || command == JOB_CONTROL_DELETE) {
        target->jobs.erase(job);
    }
    return TRUE;
}

BOOL FakePrinting::AddFormA(HANDLE handle, DWORD level, LPBYTE form) {
    const auto* info = reinterpret_cast<const FORM_INFO_1A*>(form);
    // A null form or a null name is recorded and passed on as an empty name.
    const std::string name = info != nullptr && info->pName != nullptr ? info->pName : "";
    PrintCall call("AddFormA", {}, name);
    call.number = level;
    MemoryPrinter* target = recordOnHandle(std::move(call), handle);
    if (target == nullptr) {
        return FALSE;
    }
    return addForm(target->forms, name);
}

BOOL FakePrinting::GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    // Recorded with defaultPrinter as its printer, so failures can be aimed at it by name.
    if (record(PrintCall("GetDefaultPrinterA", defaultPrinter))) {
        return FALSE;
    }
    return deliverDefaultPrinter(defaultPrinter, buffer, size);
}

} // namespace testing_support
