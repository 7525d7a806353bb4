// Page sizes to Windows papers, and the one paper of a job of mixed pages.
#include "drivercore/backend/papers.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

// One page size with the Windows paper code and form name expected for it.
struct PaperCase {
    PageSize page;
    int code;
    const char* formName;
};

TEST(PapersTest, PageSizesFindTheirWindowsPaperInEitherOrientation) {
    // A landscape size finds the same paper as its portrait one. 283.46 x 141.73 pt is 100 x 50
    // mm, which matches no listed paper and falls back to the user-defined code.
    const PaperCase cases[] = {
        {{595.276, 841.89}, 9, "A4"},
        {{842, 595}, 9, "A4"},
        {{612, 792}, 1, "Letter"},
        {{792, 612}, 1, "Letter"},
        {{612, 1008}, 5, "Legal"},
        {{842, 1191}, 8, "A3"},
        {{420, 595}, 11, "A5"},
        {{729, 1032}, 12, "B4 (JIS)"},
        {{516, 729}, 13, "B5 (JIS)"},
        {{792, 1224}, 3, "Tabloid"},
        {{283.46, 419.53}, 43, "Japanese Postcard"},
        {{297.64, 684}, 20, "Envelope #10"},
        {{311.8, 623.6}, 27, "Envelope DL"},
        {{600, 842}, 9, "A4"},                  // within 2 mm
        {{606, 842}, 256, "User-defined size"}, // 3.9 mm wider: not A4
        {{283.46, 141.73}, 256, "User-defined size"},
    };
    for (const PaperCase& c : cases) {
        const Paper paper = paperFor(c.page);
        EXPECT_EQ(paper.code, c.code) << c.page.width << " x " << c.page.height;
        EXPECT_EQ(paper.formName, c.formName) << c.page.width << " x " << c.page.height;
        // Whatever way up the page is, the paper is given narrow side first.
        EXPECT_LE(paper.width, paper.length);
    }
}

TEST(PapersTest, UserDefinedPaperHasThePageSizeInTenthsOfAMillimetre) {
    // 141.73 pt x 25.4 / 72 is 50.0 mm, so 500 tenths; 283.46 pt gives 1000.
    const Paper paper = paperFor(PageSize{141.73, 283.46}); // 50 x 100 mm
    EXPECT_EQ(paper.code, kUserDefinedPaper);
    EXPECT_EQ(paper.width, 500);
    EXPECT_EQ(paper.length, 1000);
    // 595.276 pt is 210.0 mm, which gives 2100 tenths.
    EXPECT_EQ(paperFor(PageSize{595.276, 841.89}).width, 2100);
}

TEST(PapersTest, TheJobPaperIsThePaperOfMostPagesOrTheFirstOfEquals) {
    const PageSize a4{595.276, 841.89};
    const PageSize a4Landscape{841.89, 595.276};
    const PageSize letter{612, 792};
    // A4 and A4 landscape count as one paper, so their two pages outweigh the single Letter page.
    EXPECT_EQ(jobPaper({letter, a4, a4Landscape}).code, 9);
    // A tie of one page each goes to the paper of the first page.
    EXPECT_EQ(jobPaper({letter, a4}).code, 1);
    EXPECT_EQ(jobPaper({a4, letter, letter}).code, 1);
    // With no pages the job paper is A4 (code 9).
    EXPECT_EQ(jobPaper({}).code, 9);
}

} // namespace
} // namespace backend
