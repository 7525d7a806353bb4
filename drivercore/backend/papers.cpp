// The Windows papers a page size is matched against, by code, form name and size.
#include "drivercore/backend/papers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace backend {

namespace {

struct KnownPaper {
    int code;
    const char* formName;
    int width; // tenths of a millimetre, portrait
    int length;
};

// The papers Windows has codes for that office documents use, with the form names Windows lists.
constexpr KnownPaper kPapers[] = {
    {9, "A4", 2100, 2970},
    {1, "Letter", 2159, 2794},
    {8, "A3", 2970, 4200},
    {11, "A5", 1480, 2100},
    {70, "A6", 1050, 1480},
    {66, "A2", 4200, 5940},
    {12, "B4 (JIS)", 2570, 3640},
    {13, "B5 (JIS)", 1820, 2570},
    {88, "B6 (JIS)", 1280, 1820},
    {5, "Legal", 2159, 3556},
    {3, "Tabloid", 2794, 4318},
    {7, "Executive", 1842, 2667},
    {6, "Statement", 1397, 2159},
    {14, "Folio", 2159, 3302},
    {43, "Japanese Postcard", 1000, 1480},
    {69, "Double Japan Postcard", 1480, 2000},
    {20, "Envelope #10", 1048, 2413},
    {27, "Envelope DL", 1100, 2200},
    {28, "Envelope C5", 1620, 2290},
    {30, "Envelope C4", 2290, 3240},
    {31, "Envelope C6", 1140, 1620},
    {34, "Envelope B5", 1760, 2500},
    {37, "Envelope Monarch", 984, 1905},
    {71, "Japanese Envelope Kaku #2", 2400, 3320},
    {73, "Japanese Envelope Chou #3", 1200, 2350},
    {74, "Japanese Envelope Chou #4", 900, 2050},
};

// PDF page sizes are whole or rounded points: A4 is 595 x 842 pt, 209.9 x 297.0 mm.
constexpr int kTolerance = 20; // tenths of a millimetre

bool samePaper(const Paper& a, const Paper& b) {
    return a.code == b.code && a.width == b.width && a.length == b.length;
}

} // namespace

int toTenthsOfMillimetre(double points) {
    return static_cast<int>(std::lround(points * 254.0 / 72.0));
}

Paper paperFor(const PageSize& page) {
    const int a = toTenthsOfMillimetre(page.width);
    const int b = toTenthsOfMillimetre(page.height);
    const int width = std::min(a, b);
    const int length = std::max(a, b);
    for (const KnownPaper& known : kPapers) {
        if (std::abs(known.width - width) <= kTolerance && std::abs(known.length - length) <= kTolerance) {
            return Paper{known.code, known.formName, known.width, known.length};
        }
    }
    return Paper{kUserDefinedPaper, kUserDefinedFormName, width, length};
}

Paper jobPaper(const std::vector<PageSize>& pages) {
    std::vector<std::pair<Paper, int>> counts;
    for (const PageSize& page : pages) {
        const Paper paper = paperFor(page);
        const auto found = std::find_if(counts.begin(), counts.end(),
                                        [&](const auto& entry) { return samePaper(entry.first, paper); });
        if (found == counts.end()) {
            counts.emplace_back(paper, 1);
        } else {
            ++found->second;
        }
    }
    if (counts.empty()) {
        return paperFor(PageSize{595.276, 841.89});
    }
    // max_element gives the first of equals.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

} // namespace backend
