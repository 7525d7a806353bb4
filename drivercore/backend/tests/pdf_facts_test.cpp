// Reading pages, images and texts from poppler's output, and choosing each page's conversion.
#include "drivercore/backend/page_plan.h"
#include "drivercore/backend/pdf_facts.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

// pdfinfo's output with one size line and one rotation line per page. Page 2 is turned 90 and page
// 3 is turned -270.
constexpr char kPdfinfo[] = "Title:           Mixed\n"
                            "Pages:           3\n"
                            "Encrypted:       no\n"
                            "Page    1 size:  595.276 x 841.89 pts (A4)\n"
                            "Page    1 rot:   0\n"
                            "Page    2 size:  595.276 x 841.89 pts (A4)\n"
                            "Page    2 rot:   90\n"
                            "Page    3 size:  612 x 792 pts (letter)\n"
                            "Page    3 rot:   -270\n"
                            "File size:       18976 bytes\n";

TEST(PdfFactsTest, PageSizesAreShownWithTheirRotation) {
    ASSERT_EQ(pageCountOf(kPdfinfo), 3);
    const auto sizes = pageSizesOf(kPdfinfo, 3);
    ASSERT_TRUE(sizes);
    // A rotation of 90 or -270 swaps width and height. Page 2's 595.276 x 841.89 shows as 841.89
    // wide, and page 3's 612 x 792 as 792 wide.
    EXPECT_FALSE((*sizes)[0].landscape());
    EXPECT_TRUE((*sizes)[1].landscape());
    EXPECT_DOUBLE_EQ((*sizes)[1].width, 841.89);
    EXPECT_TRUE((*sizes)[2].landscape());
    EXPECT_DOUBLE_EQ((*sizes)[2].width, 792);
}

TEST(PdfFactsTest, OutputWithoutCountOrWithAPageMissingIsNoAnswer) {
    // Without a "Pages:" line there is no count at all, rather than a count of zero.
    EXPECT_FALSE(pageCountOf("Title: x\nEncrypted: no\n"));
    EXPECT_FALSE(pageSizesOf(kPdfinfo, 4)); // page 4 has no size line
    // A size that is not a number makes the whole answer fail.
    EXPECT_FALSE(pageSizesOf("Page    1 size:  big x 842 pts\n", 1));
    // A count of zero is an answer, unlike a missing count.
    EXPECT_EQ(pageCountOf("Pages:           0\n"), 0);
}

TEST(PdfFactsTest, ImagePagesAreTheRowsOfTheList) {
    const char list[] =
        "page   num  type   width height color comp bpc  enc interp  object ID x-ppi y-ppi size ratio\n"
        "--------------------------------------------------------------------------------------------\n"
        "   3     0 image     160   100  rgb     3   8  image  no         6  0    36    36 41.1K  88%\n"
        "   3     1 smask     160   100  gray    1   8  image  no         7  0    36    36 1K  8%\n"
        "  12     2 image     160   100  rgb     3   8  jpeg   no         9  0    36    36 4K  8%\n";
    // The page number comes from each row's first column. Page 3's image and smask rows give page
    // 3 once, and the header and dashed lines add nothing.
    EXPECT_EQ(pagesWithImages(list), (std::set<int>{3, 12}));
    EXPECT_TRUE(pagesWithImages("").empty());
}

TEST(PdfFactsTest, PageTextsAreSplitAtFormFeeds) {
    // Each form feed ends a page's text. The empty piece after the final form feed is not a page,
    // so "\f\f" at the end gives one empty third text, not two.
    const auto texts = pageTexts("one\n\fsecond page\n\f\f");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "one\n");
    EXPECT_EQ(texts[1], "second page\n");
    EXPECT_EQ(texts[2], "");
}

TEST(PdfFactsTest, WesternTextIsWhatCodePage1252Holds) {
    EXPECT_TRUE(westernText("Plain ASCII, digits 123."));
    // Multi-byte UTF-8 characters pass when code page 1252 has a place for each of them.
    EXPECT_TRUE(westernText("caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D"));
    EXPECT_FALSE(westernText("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E")); // Japanese
    EXPECT_FALSE(westernText("\xD0\x9F\xD1\x80\xD0\xB8"));             // Cyrillic
    // A UTF-8 sequence cut short at the end is not western text.
    EXPECT_FALSE(westernText("broken \xC3"));
}

TEST(PagePlanTest, ImagesMakeRasterPagesOtherScriptsOutlines) {
    // Arguments are the page count, pages with images (from 1) and each page's text. Page 2's
    // image makes it Raster despite its Latin text. Page 3's text is outside code page 1252, so it
    // is drawn as Outlines. Page 5 has no text and stays Text.
    const auto modes = planPages(5, {2}, {"Latin", "Latin with image", "\xE6\x97\xA5", "Latin"});
    const std::vector<PageMode> expected{PageMode::Text, PageMode::Raster, PageMode::Outlines, PageMode::Text,
                                         PageMode::Text};
    EXPECT_EQ(modes, expected);
}

TEST(PagePlanTest, RunsGatherThePagesOfOneModeUpToTheirLength) {
    const std::vector<PageMode> modes{PageMode::Text, PageMode::Raster, PageMode::Text, PageMode::Outlines,
                                      PageMode::Text, PageMode::Raster, PageMode::Text};
    const std::vector<bool> letter(modes.size(), true);
    // Pages of one mode gather in order whether or not they are adjacent, up to three per run.
    // Runs are ordered by their first page: text 1, raster 2, outlines 4, then text 7.
    const auto runs = pageRuns(modes, letter, 3);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].mode, PageMode::Text);
    EXPECT_EQ(runs[0].list(), "1,3,5");
    EXPECT_FALSE(runs[0].consecutive());
    EXPECT_EQ(runs[1].mode, PageMode::Raster);
    EXPECT_EQ(runs[1].list(), "2,6");
    EXPECT_EQ(runs[2].list(), "4");
    // A single page counts as consecutive.
    EXPECT_TRUE(runs[2].consecutive());
    EXPECT_EQ(runs[3].list(), "7"); // the text run was full
    EXPECT_TRUE(pageRuns({}, {}, 3).empty());
}

TEST(PagePlanTest, VectorPagesOtherThanUsLetterAreConvertedAlone) {
    // Pages 1 and 2 A4, 3 and 4 US Letter, 5 and 6 A4 pictures.
    const std::vector<PageMode> modes{PageMode::Text, PageMode::Text,   PageMode::Text,
                                      PageMode::Text, PageMode::Raster, PageMode::Raster};
    // A false flag makes each vector page a run of its own. The raster pages 5 and 6 still share a
    // run despite their false flags.
    const std::vector<bool> shares{false, false, true, true, false, false};
    const auto runs = pageRuns(modes, shares, 50);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].list(), "1");
    EXPECT_EQ(runs[1].list(), "2");
    EXPECT_EQ(runs[2].list(), "3,4");
    EXPECT_EQ(runs[3].list(), "5,6");
    // Only portrait US Letter shares a vector run; turned Letter and A4 do not.
    EXPECT_TRUE(sharesVectorRun(612, 792));
    EXPECT_FALSE(sharesVectorRun(792, 612));
    EXPECT_FALSE(sharesVectorRun(595.276, 841.89));
}

} // namespace
} // namespace backend
