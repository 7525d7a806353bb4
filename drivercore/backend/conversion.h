// Turning the job's PDF into one file per page in the work folder: vector pages through pdftops and
// pstoedit (EMF), raster pages through Ghostscript (BMP), run by run, with progress and a bound.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drivercore/backend/page_plan.h"
#include "drivercore/backend/papers.h"

namespace backend {

struct ConvertedPage {
    PageMode mode;
    std::string file;
};

struct Conversion {
    std::vector<ConvertedPage> pages; // one a page, in order, when the conversion succeeded
    std::string error;                // why it did not
    bool cancelled = false;
};

// The page sizes of the PDF (pdfinfo), or nothing with the reason it cannot be printed: damaged,
// without pages, or a page longer than a Windows paper can be.
[[nodiscard]] std::optional<std::vector<PageSize>>
readPageSizes(const std::string& pdf, const std::string& workFolder, std::string& reason);

// Each page's conversion from what the page holds (pdfimages, pdftotext); every page raster when
// those facts cannot be had (slower, never wrong).
[[nodiscard]] std::vector<PageMode> planDocument(const std::string& pdf, const std::string& workFolder,
                                                 int pages);

// The resolution of a raster run: 150 dpi, less for pages so large that a bitmap would pass about
// 35 million pixels.
[[nodiscard]] int rasterResolution(const std::vector<PageSize>& pages, const std::vector<int>& numbers);

// How many converter runs go at once for the converter's "Threads": 1 for 0, at most the number of
// processors and at most 8.
[[nodiscard]] int converterThreads(std::uint32_t setting);

// Converts the pages of `pdf` as planned, up to `threads` converter runs at once; pages the vector
// converter leaves out (it writes nothing for some pages) are made raster. progress(n) is called with
// the number of pages done so far, one call at a time.
[[nodiscard]] Conversion convertPages(const std::string& pdf, const std::string& workFolder,
                                      const std::vector<PageSize>& sizes, const std::vector<PageMode>& modes,
                                      const std::function<void(int)>& progress, int threads = 1);

} // namespace backend
