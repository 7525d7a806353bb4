// Where text goes on a page, in tenths of a millimetre from the sheet's top left corner; the EMF
// pages and the PDF share it, so that both show the same page.
#pragma once

#include "tools/submitter/papers.h"

namespace submitter {

inline constexpr int kMargin = 200;    // 20 mm on every side
inline constexpr int kFontHeight = 35; // Courier at 10 pt
inline constexpr int kFontPoints = 10;
inline constexpr int kCharWidth = 22; // Courier's advance is 0.6 of the font size, rounded up
inline constexpr int kLineHeight = 45;
inline constexpr int kFooterSpace = 2 * kLineHeight; // the page number line and a gap above it

struct PageSize {
    int width; // as the page is oriented
    int height;
};

[[nodiscard]] constexpr PageSize orientedSize(const Paper& paper, bool landscape) {
    return landscape ? PageSize{paper.length, paper.width} : PageSize{paper.width, paper.length};
}

// At least one line and one character, however small the paper.
[[nodiscard]] constexpr int linesPerPage(PageSize size) {
    const int lines = (size.height - 2 * kMargin - kFooterSpace) / kLineHeight;
    return lines > 0 ? lines : 1;
}
[[nodiscard]] constexpr int charactersPerLine(PageSize size) {
    const int characters = (size.width - 2 * kMargin) / kCharWidth;
    return characters > 0 ? characters : 1;
}

// The top of text line i (from 0), and of the page number line.
[[nodiscard]] constexpr int lineTop(int index) {
    return kMargin + index * kLineHeight;
}
[[nodiscard]] constexpr int footerTop(PageSize size) {
    return size.height - kMargin - kLineHeight;
}

} // namespace submitter
