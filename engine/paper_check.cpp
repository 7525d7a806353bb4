// The paper check of playback: a failure to read the printer's papers is reported, never fatal.
#include "engine/paper_check.h"

#include <winspool.h>

#include <vector>

#include "engine/playback_messages.h"
#include "engine/playback_texts.h"

namespace engine {

namespace {

constexpr size_t kPaperNameBytes = 64;

// PRINTER_INFO_5A through the two-call protocol; empty when it cannot be had.
std::vector<BYTE> printerInfo5(platform::Spooler& spooler, HANDLE printer) {
    DWORD needed = 0;
    spooler.GetPrinterA(printer, 5, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_5A)) {
        return {};
    }
    std::vector<BYTE> buffer(needed, 0);
    if (!spooler.GetPrinterA(printer, 5, buffer.data(), needed, &needed)) {
        return {};
    }
    return buffer;
}

// The three lists, each read into a buffer sized for `count` papers; false when one of them fails.
bool readPaperLists(platform::Spooler& spooler, const PRINTER_INFO_5A& info, int count) {
    std::vector<char> names(size_t(count) * kPaperNameBytes, '\0');
    std::vector<WORD> codes(size_t(count), 0);
    std::vector<POINT> sizes(size_t(count), POINT{});
    return spooler.DeviceCapabilitiesA(info.pPrinterName, info.pPortName, DC_PAPERNAMES, names.data(),
                                       nullptr) > 0 &&
           spooler.DeviceCapabilitiesA(info.pPrinterName, info.pPortName, DC_PAPERS,
                                       reinterpret_cast<LPSTR>(codes.data()), nullptr) > 0 &&
           spooler.DeviceCapabilitiesA(info.pPrinterName, info.pPortName, DC_PAPERSIZE,
                                       reinterpret_cast<LPSTR>(sizes.data()), nullptr) > 0;
}

} // namespace

void checkPapers(EngineContext& context, HANDLE printer) {
    const std::vector<BYTE> buffer = printerInfo5(context.spooler, printer);
    if (buffer.empty()) {
        showPlaybackError(context, texts::kGetPrinterFailed);
        return;
    }
    const auto& info = *reinterpret_cast<const PRINTER_INFO_5A*>(buffer.data());
    const int count = context.spooler.DeviceCapabilitiesA(info.pPrinterName, info.pPortName, DC_PAPERNAMES,
                                                          nullptr, nullptr);
    if (count < 0 || (count > 0 && !readPaperLists(context.spooler, info, count))) {
        showPlaybackError(context, texts::kDeviceCapabilitiesFailed);
    }
}

} // namespace engine
