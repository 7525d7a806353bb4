// The paper report: every paper of "Corvallo" with its code, name and size in tenths of a millimetre.
#include <cstdio>
#include <cstring>
#include <vector>

#include "paperforms/form_table.h"
#include "paperforms/paper_forms_tool.h"

namespace paperforms {

namespace {

// DeviceCapabilities gives paper names in fields of this size, not always zero-terminated.
constexpr size_t kPaperNameSize = 64;

std::string formatted(const char* format, int first, int second = 0) {
    char line[128];
    const int length = std::snprintf(line, sizeof(line), format, first, second);
    return std::string(line, length > 0 ? static_cast<size_t>(length) : 0);
}

} // namespace

std::string paperReport(platform::Spooler& spooler) {
    std::string report;
    const platform::ScopedPrinter printer = platform::openPrinter(spooler, kTargetPrinter);
    if (!printer) {
        return report;
    }
    const int count = spooler.DeviceCapabilitiesA(kTargetPrinter, nullptr, DC_PAPERS, nullptr, nullptr);
    if (count <= 0) {
        return report;
    }
    const auto papers = static_cast<size_t>(count);
    std::vector<WORD> codes(papers);
    std::vector<char> names(papers * kPaperNameSize);
    std::vector<POINT> sizes(papers);
    // Results are not checked: a failed call leaves its zero-filled buffer, which the report shows.
    (void)spooler.DeviceCapabilitiesA(kTargetPrinter, nullptr, DC_PAPERS,
                                      reinterpret_cast<LPSTR>(codes.data()), nullptr);
    (void)spooler.DeviceCapabilitiesA(kTargetPrinter, nullptr, DC_PAPERNAMES, names.data(), nullptr);
    (void)spooler.DeviceCapabilitiesA(kTargetPrinter, nullptr, DC_PAPERSIZE,
                                      reinterpret_cast<LPSTR>(sizes.data()), nullptr);
    for (size_t i = 0; i < papers; ++i) {
        const char* name = names.data() + i * kPaperNameSize;
        report += formatted("_pPapers = %d\n", codes[i]);
        report += "_pPaperNames = " + std::string(name, strnlen(name, kPaperNameSize)) + "\n";
        report += formatted("_pPaperSizes x, y = %d, %d \n", static_cast<int>(sizes[i].x),
                            static_cast<int>(sizes[i].y));
    }
    return report;
}

} // namespace paperforms
