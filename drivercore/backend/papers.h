// The job's paper: which Windows paper (DMPAPER code and form name) a page size is, and which one
// paper a job of pages of several sizes is printed on.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace backend {

// A page as the document shows it, in PostScript points (1/72 inch), rotation applied.
struct PageSize {
    double width = 0;
    double height = 0;
    [[nodiscard]] bool landscape() const { return width > height; }
};

struct Paper {
    int code = 0;         // DMPAPER_*; kUserDefinedPaper for a size without a code
    std::string formName; // "PaperSizeName"
    int width = 0;        // tenths of a millimetre, the short edge
    int length = 0;       // tenths of a millimetre, the long edge
};

inline constexpr int kUserDefinedPaper = 256; // DMPAPER_USER
inline constexpr char kUserDefinedFormName[] = "User-defined size";
// dmPaperWidth and dmPaperLength are 16-bit tenths of a millimetre.
inline constexpr int kLongestPaperSide = 32767;

[[nodiscard]] int toTenthsOfMillimetre(double points);

// The Windows paper of that size (either orientation, within 2 mm), or a user-defined paper of the
// page's own size.
[[nodiscard]] Paper paperFor(const PageSize& page);

// The paper most pages of the job have (the first of them when several are equally common).
[[nodiscard]] Paper jobPaper(const std::vector<PageSize>& pages);

} // namespace backend
