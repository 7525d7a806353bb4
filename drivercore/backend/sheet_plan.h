// Pages per sheet: which sheet the job's pages are laid out on, in which orientation and grid, and
// the options that have CUPS's pdftopdf filter lay them out so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drivercore/backend/papers.h"

namespace backend {

// Whether the converter offers that many pages a sheet: 1, 2, 4, 6, 9 or 16.
[[nodiscard]] bool offeredPagesPerSheet(std::uint32_t pages);

struct SheetPlan {
    int pagesPerSheet = 1;
    int columns = 1;
    int rows = 1;
    PageSize sheet;     // the laid-out page as it is shown, in points
    PageSize givenSize; // the page size pdftopdf is given (see pdftopdfOptions)
};

// The job's paper (jobPaper), turned so that the pages come out largest: the orientation in which the
// sum of the pages' scales, each page fitted whole into its cell, is larger (portrait when equal). The
// grid has the larger count along the sheet's longer side (2: 2 x 1, 6: 3 x 2). pagesPerSheet is
// one of the offered counts.
[[nodiscard]] SheetPlan planSheets(const std::vector<PageSize>& pages, int pagesPerSheet);

// The filter's options: pages left to right, top to bottom, each scaled to fit its cell whole and
// centred, never turned, no margins, a thin border around each page when asked. pdftopdf lays 2 and 6
// pages out on a sheet of the other orientation than the one it is given (and marks the sheet turned
// back, which the backend undoes), so it is given the sheet turned for those counts.
[[nodiscard]] std::string pdftopdfOptions(const SheetPlan& plan, bool borders);

} // namespace backend
