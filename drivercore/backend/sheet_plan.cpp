// Choosing the sheet and the grid of pages per sheet.
#include "drivercore/backend/sheet_plan.h"

#include <algorithm>
#include <cstdio>

namespace backend {

namespace {

// The grid's longer and shorter count.
std::pair<int, int> gridOf(int pagesPerSheet) {
    // Any count not listed, 1 among them, gives a 1 x 1 grid.
    switch (pagesPerSheet) {
    case 2:
        return {2, 1};
    case 4:
        return {2, 2};
    case 6:
        return {3, 2};
    case 9:
        return {3, 3};
    case 16:
        return {4, 4};
    default:
        return {1, 1};
    }
}

// There are 254 tenths of a millimetre and 72 points to the inch: 2100 tenths (A4's width) gives
// 595.28 points.
double toPoints(int tenthsOfMillimetre) {
    return tenthsOfMillimetre * 72.0 / 254.0;
}

SheetPlan candidate(int pagesPerSheet, double width, double height) {
    const auto [longer, shorter] = gridOf(pagesPerSheet);
    // The longer count runs along the longer side: on a landscape sheet 6 pages are 3 columns by 2
    // rows, and on a portrait sheet 2 columns by 3 rows.
    const bool landscape = width > height;
    SheetPlan plan{pagesPerSheet, landscape ? longer : shorter, landscape ? shorter : longer,
                   PageSize{width, height}, PageSize{width, height}};
    // Only the non-square grids (2 and 6 pages) give pdftopdf the turned size; 4, 9 and 16 give it
    // the sheet as it is.
    if (longer != shorter) {
        plan.givenSize = PageSize{height, width};
    }
    return plan;
}

double fittedScales(const SheetPlan& plan, const std::vector<PageSize>& pages) {
    const double cellWidth = plan.sheet.width / plan.columns;
    const double cellHeight = plan.sheet.height / plan.rows;
    double sum = 0;
    for (const PageSize& page : pages) {
        // Each page is scaled to fit its cell whole. Example, A4 pages 2 to a sheet: portrait
        // cells are 595 x 421, giving min(1, 0.5) = 0.5; landscape cells are 421 x 595, giving
        // min(0.707, 0.707) = 0.707, so landscape wins.
        sum += std::min(cellWidth / page.width, cellHeight / page.height);
    }
    return sum;
}

std::string points(double value) {
    char text[32];
    // The size is written in points with two decimals, as in "595.28".
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

} // namespace

bool offeredPagesPerSheet(std::uint32_t pages) {
    return pages == 1 || pages == 2 || pages == 4 || pages == 6 || pages == 9 || pages == 16;
}

SheetPlan planSheets(const std::vector<PageSize>& pages, int pagesPerSheet) {
    const Paper paper = jobPaper(pages);
    const double shortSide = toPoints(paper.width);
    const double longSide = toPoints(paper.length);
    const SheetPlan portrait = candidate(pagesPerSheet, shortSide, longSide);
    const SheetPlan landscape = candidate(pagesPerSheet, longSide, shortSide);
    // The relative margin of 1e-9 keeps rounding noise from choosing landscape; a real tie keeps
    // portrait.
    return fittedScales(landscape, pages) > fittedScales(portrait, pages) * (1 + 1e-9) ? landscape : portrait;
}

std::string pdftopdfOptions(const SheetPlan& plan, bool borders) {
    // The sheet's size reaches pdftopdf as a custom PageSize, in points.
    return "number-up=" + std::to_string(plan.pagesPerSheet) +
           " number-up-layout=lrtb page-border=" + (borders ? "single" : "none") +
           " nopdfAutoRotate print-scaling=fit media-top-margin=0 media-bottom-margin=0"
           " media-left-margin=0 media-right-margin=0 PageSize=Custom." +
           points(plan.givenSize.width) + "x" + points(plan.givenSize.height);
}

} // namespace backend
