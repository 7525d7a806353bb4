// Printers, their papers and their default paper, through the spooler seam.
#include "tools/quillet/paper_catalog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/default_device_mode.h"

namespace quillet {

namespace {

// DC_PAPERNAMES fills one 64-character slot per paper; a name that fills its whole slot has no
// terminator, which is why names are cut with strnlen below.
constexpr size_t kPaperNameSize = 64; // DC_PAPERNAMES fields, not always zero-terminated

bool sameName(const std::string& left, const std::string& right) {
    return ::lstrcmpiA(left.c_str(), right.c_str()) == 0;
}

} // namespace

std::vector<std::string> installedPrinters(platform::Spooler& spooler) {
    constexpr DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD returned = 0;
    (void)spooler.EnumPrintersA(flags, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<std::string> names;
    // The call above only sizes the buffer. Its result is ignored because it reports failure when
    // the buffer is too small, while still setting needed. needed 0 means there are no printers or
    // that call failed.
    if (needed == 0) {
        return names;
    }
    std::vector<BYTE> buffer(needed);
    if (!spooler.EnumPrintersA(flags, nullptr, 4, buffer.data(), needed, &needed, &returned)) {
        return names;
    }
    const auto* records = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
        if (records[i].pPrinterName != nullptr) {
            names.emplace_back(records[i].pPrinterName);
        }
    }
    return names;
}

std::string systemDefaultPrinter(platform::Spooler& spooler) {
    DWORD size = 0;
    (void)spooler.GetDefaultPrinterA(nullptr, &size);
    if (size == 0) {
        return {};
    }
    std::string name(size, '\0');
    if (!spooler.GetDefaultPrinterA(name.data(), &size)) {
        return {};
    }
    // The reported size counts the terminator, so the string is cut at the first '\0': a 7-letter
    // name comes back with length 7, not 8.
    name.resize(std::strlen(name.c_str()));
    return name;
}

std::string initialPrinter(const std::vector<std::string>& printers, const std::string& requested,
                           const std::string& systemDefault) {
    // Candidates are tried in this order: requested, kVirtualPrinter, systemDefault; an empty one
    // is skipped. The spelling returned is the list's own, so requested "tandora" with "Tandora"
    // installed gives "Tandora".
    for (const std::string& wanted : {requested, std::string(kVirtualPrinter), systemDefault}) {
        const auto found = std::find_if(printers.begin(), printers.end(),
                                        [&](const std::string& name) { return sameName(name, wanted); });
        if (!wanted.empty() && found != printers.end()) {
            return *found;
        }
    }
    // Without any match the first listed printer is taken; with no printers the name is empty.
    return printers.empty() ? std::string() : printers.front();
}

std::vector<Paper> printerPapers(platform::Spooler& spooler, const std::string& printer) {
    std::vector<Paper> papers;
    const char* device = printer.c_str();
    const int count = spooler.DeviceCapabilitiesA(device, nullptr, DC_PAPERS, nullptr, nullptr);
    // The three lists are asked separately; a driver that counted them differently must not make
    // one of them overrun its buffer.
    const int names = spooler.DeviceCapabilitiesA(device, nullptr, DC_PAPERNAMES, nullptr, nullptr);
    const int sizes = spooler.DeviceCapabilitiesA(device, nullptr, DC_PAPERSIZE, nullptr, nullptr);
    // A count of 0 or less, or lists of different lengths, gives an empty paper list.
    if (count <= 0 || names != count || sizes != count) {
        return papers;
    }
    const auto n = static_cast<size_t>(count);
    std::vector<WORD> codes(n);
    std::vector<char> nameFields(n * kPaperNameSize);
    std::vector<POINT> dimensions(n);
    // Each filling call must report count again; a driver whose answer changed in between yields
    // no papers.
    if (spooler.DeviceCapabilitiesA(device, nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()),
                                    nullptr) != count ||
        spooler.DeviceCapabilitiesA(device, nullptr, DC_PAPERNAMES, nameFields.data(), nullptr) != count ||
        spooler.DeviceCapabilitiesA(device, nullptr, DC_PAPERSIZE, reinterpret_cast<LPSTR>(dimensions.data()),
                                    nullptr) != count) {
        return papers;
    }
    for (size_t i = 0; i < n; ++i) {
        const char* name = nameFields.data() + i * kPaperNameSize;
        // The code is cast to short to match dmPaperSize, which defaultPaperCode returns and the
        // dialog compares against.
        papers.push_back(
            {static_cast<short>(codes[i]), std::string(name, strnlen(name, kPaperNameSize)), dimensions[i]});
    }
    return papers;
}

std::optional<short> defaultPaperCode(platform::Spooler& spooler, const std::string& printer) {
    const auto devMode = platform::readUserDevMode(spooler, printer.c_str());
    // Without DM_PAPERSIZE in dmFields, the dmPaperSize field carries no choice, so no code is
    // reported.
    if (!devMode || (devMode->dmFields & DM_PAPERSIZE) == 0) {
        return std::nullopt;
    }
    return devMode->dmPaperSize;
}

DWORD setDefaultPaper(platform::Spooler& spooler, const std::string& printer, const Paper& paper) {
    // The edit is passed as a callback; changeUserDevMode's result, ERROR_SUCCESS or an error
    // code, is returned unchanged.
    return platform::changeUserDevMode(spooler, printer.c_str(), [&](DEVMODEA& devMode) {
        platform::choosePaper(devMode, paper.code, paper.name);
    });
}

// Tenths of a millimetre are split into whole and tenth by integer division and remainder: {2100,
// 2970} gives "210.0 x 297.0 mm".
std::string sizeText(POINT size) {
    char text[64];
    std::snprintf(text, sizeof(text), "%ld.%ld x %ld.%ld mm", size.x / 10, size.x % 10, size.y / 10,
                  size.y % 10);
    return text;
}

} // namespace quillet
