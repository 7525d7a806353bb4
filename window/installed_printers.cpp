// The installed printers that the ten printer lists offer.
#include "window/installed_printers.h"

#include <vector>

#include "platform/message_box.h"
#include "settings/locations.h"

namespace window {

namespace {
// The first question carries a small buffer; the spooler answers with the size it needs.
constexpr DWORD kFirstBufferSize = 12;
} // namespace

// Asks the spooler for level-4 records of local and connected printers, first with a 12-byte
// buffer that is normally too small. When that call fails and reports a needed size without
// returning any entries, the buffer is grown to exactly that size and the question is asked once
// more. If either call path still fails, the user sees an error box and gets an empty list.
std::vector<std::string> ListInstalledPrinters(platform::Spooler& spooler, platform::UserInterface& ui,
                                               platform::Language language) {
    constexpr DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    std::vector<BYTE> buffer(kFirstBufferSize, 0);
    DWORD needed = 0;
    DWORD returned = 0;
    BOOL listed =
        spooler.EnumPrintersA(flags, nullptr, 4, buffer.data(), DWORD(buffer.size()), &needed, &returned);
    // A failure that reports no needed size, or one that already returned entries, is not retried
    // and goes straight to the error box.
    if (!listed && needed > 0 && returned == 0) {
        buffer.assign(needed, 0);
        listed =
            spooler.EnumPrintersA(flags, nullptr, 4, buffer.data(), DWORD(buffer.size()), &needed, &returned);
    }
    if (!listed) {
        platform::messageBox(
            ui, nullptr, platform::pick({"プリンタが見つかりません。", "Printer is not found."}, language),
            settings::windowMessageCaption(language), MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST,
            platform::kJapaneseButtons);
        return {};
    }
    std::vector<std::string> names;
    // The records sit at the front of the buffer, and the name strings they point to lie further
    // inside the same buffer, so names are copied out before it is freed; a null name becomes an
    // empty string.
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
    for (DWORD index = 0; index < returned; ++index) {
        names.emplace_back(printers[index].pPrinterName != nullptr ? printers[index].pPrinterName : "");
    }
    return names;
}

bool offeredInSlots(const std::string& printerName) {
    // An exact, case-sensitive comparison: "tandora" is still offered. A name of exactly
    // kPrinterNameLimit bytes is offered, and one byte more is not.
    return printerName != kVirtualPrinterName && printerName.size() <= settings::kPrinterNameLimit;
}

} // namespace window
