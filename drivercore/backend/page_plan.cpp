// Choosing each page's conversion and grouping pages into runs.
#include "drivercore/backend/page_plan.h"

#include "drivercore/backend/pdf_facts.h"

#include <cmath>

namespace backend {

const char* modeName(PageMode mode) {
    // Each enumerator has its own case; "?" is reached only by a value outside the three.
    switch (mode) {
    case PageMode::Text:
        return "text";
    case PageMode::Outlines:
        return "outlines";
    case PageMode::Raster:
        return "raster";
    }
    return "?";
}

std::vector<PageMode> planPages(int pages, const std::set<int>& imagePages,
                                const std::vector<std::string>& texts) {
    std::vector<PageMode> modes;
    // The checks run in order, so a page with an image is raster even when its text is Western. A
    // page past the end of texts is Text: with 3 pages, images {2} and two texts, page 3 is Text.
    for (int page = 1; page <= pages; ++page) {
        if (imagePages.count(page) != 0) {
            modes.push_back(PageMode::Raster);
        } else if (static_cast<size_t>(page) <= texts.size() && !westernText(texts[page - 1])) {
            modes.push_back(PageMode::Outlines);
        } else {
            modes.push_back(PageMode::Text);
        }
    }
    return modes;
}

std::string PageRun::list() const {
    // Empty pages give an empty string; a comma goes before every page but the first.
    std::string text;
    for (const int page : pages) {
        if (!text.empty()) {
            text.append(",");
        }
        text.append(std::to_string(page));
    }
    return text;
}

bool sharesVectorRun(double width, double height) {
    // Only portrait matches: 792 x 612 is 180 away from 612 and fails.
    return std::abs(width - 612) <= 1 && std::abs(height - 792) <= 1;
}

std::vector<PageRun> pageRuns(const std::vector<PageMode>& modes, const std::vector<bool>& shares,
                              int maxPages) {
    std::vector<PageRun> runs;
    for (size_t i = 0; i < modes.size(); ++i) {
        const int page = static_cast<int>(i) + 1;
        // A vector page is alone unless shares marks it true, and a shares vector shorter than
        // modes leaves the remaining vector pages alone.
        const bool alone = modes[i] != PageMode::Raster && !(i < shares.size() && shares[i]);
        if (alone) {
            runs.push_back(PageRun{modes[i], {page}, true});
            continue;
        }
        // The open run of this mode: the last one of it, while it has room.
        PageRun* open = nullptr;
        // Keeps the last match, because earlier runs of the mode are full. With maxPages 2 and
        // three shared Text pages, pages 1 and 2 fill one run and page 3 starts another.
        for (PageRun& run : runs) {
            if (run.mode == modes[i] && !run.alone) {
                open = &run;
            }
        }
        if (open != nullptr && static_cast<int>(open->pages.size()) < maxPages) {
            open->pages.push_back(page);
        } else {
            runs.push_back(PageRun{modes[i], {page}, false});
        }
    }
    return runs;
}

} // namespace backend
