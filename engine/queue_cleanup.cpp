// Removing the finished job from the virtual printer's queue, where the driver leaves it as printed.
#include "engine/queue_cleanup.h"

#include <windows.h>
#include <winspool.h>

#include <array>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr DWORD kUserNameBytes = 80;

// The first job of the queue at level 1, in a zero-filled buffer of the size the spooler asked for;
// empty when there is none.
std::vector<BYTE> firstJob(platform::Spooler& spooler, HANDLE printer) {
    DWORD needed = 0;
    DWORD returned = 0;
    spooler.EnumJobsA(printer, 0, 1, 1, nullptr, 0, &needed, &returned);
    if (needed < sizeof(JOB_INFO_1A)) {
        return {};
    }
    std::vector<BYTE> buffer(needed, 0);
    if (!spooler.EnumJobsA(printer, 0, 1, 1, buffer.data(), needed, &needed, &returned) || returned == 0) {
        return {};
    }
    return buffer;
}

std::string currentUser(platform::System& system) {
    std::array<char, kUserNameBytes> name{};
    DWORD size = kUserNameBytes;
    if (!system.GetUserNameA(name.data(), &size)) {
        return {};
    }
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

} // namespace

void cancelPrintedQueueJob(EngineContext& context) {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    const auto printer = platform::openPrinter(context.spooler, kVirtualPrinterName, &defaults);
    if (!printer) {
        return;
    }
    const std::vector<BYTE> buffer = firstJob(context.spooler, printer.get());
    if (buffer.empty()) {
        return;
    }
    JOB_INFO_1A job{};
    std::memcpy(&job, buffer.data(), sizeof(job));
    const std::string user = currentUser(context.system);
    if (job.pUserName == nullptr || user.empty() || user != job.pUserName ||
        job.Status != JOB_STATUS_PRINTED) {
        return;
    }
    context.spooler.SetJobA(printer.get(), job.JobId, 0, nullptr, JOB_CONTROL_CANCEL);
}

} // namespace engine
