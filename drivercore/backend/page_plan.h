// How each page of a job becomes an EMF page, and the runs of pages converted together.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace backend {

// Text: vector drawing with Western text kept as text. Outlines: vector drawing with all text drawn
// as glyph outlines (other scripts, such as Japanese). Raster: the page rendered as one picture (the
// vector converter drops images).
enum class PageMode { Text, Outlines, Raster };

[[nodiscard]] const char* modeName(PageMode mode);

// Pages (numbered from 1, ascending) converted by one run of the converter.
struct PageRun {
    PageMode mode;
    std::vector<int> pages;
    bool alone = false; // a page that takes no others into its run
    [[nodiscard]] bool consecutive() const { return pages.back() - pages.front() + 1 == int(pages.size()); }
    // "1,4,5": the pages as Ghostscript's PageList and qpdf's page range take them.
    [[nodiscard]] std::string list() const;
};

// A page with an image is raster; a page whose text is not all Western is drawn in outlines; every
// other page keeps its text. `texts` may be shorter than the page count (a page without text).
[[nodiscard]] std::vector<PageMode> planPages(int pages, const std::set<int>& imagePages,
                                              const std::vector<std::string>& texts);

// The pages of each mode, at most maxPages a run (so that the progress shown moves on), in the order
// of their first pages: a converter starts once for many pages, whatever order the modes come in.
// A vector page joins a run only when it is a portrait US Letter page (`shares`): the vector
// converter places every page after the first of a run as if it were one, so any other page is
// converted alone. Raster runs take pages of every size.
[[nodiscard]] std::vector<PageRun> pageRuns(const std::vector<PageMode>& modes,
                                            const std::vector<bool>& shares, int maxPages);

// Whether a page may share a vector run: portrait US Letter (612 x 792 points, within a point).
[[nodiscard]] bool sharesVectorRun(double width, double height);

} // namespace backend
