// Pages per sheet with CUPS's pdftopdf: the sheet's paper and orientation, the number of sheets, every
// page found in its cell the way up it was (rendered and compared with the page rendered alone), the
// borders, and bad input.
#include "drivercore/backend/sheet_layout.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "drivercore/backend/conversion.h"
#include "drivercore/backend/tests/pdf_fixture.h"
#include "drivercore/backend/tests/scratch_folder.h"

namespace backend {
namespace {

namespace fs = std::filesystem;
using testing_support::FixturePage;
using testing_support::Picture;
using testing_support::render;
using testing_support::writeFixturePdf;

constexpr PageSize kA4{595.28, 841.89};
constexpr PageSize kA4Landscape{841.89, 595.28};
constexpr PageSize kLetter{612, 792};
constexpr double kDpi = 40;

class SheetLayoutTest : public testing_support::ScratchFolderTest {
protected:
    SheetLayoutTest() : ScratchFolderTest("tnd-sheets-") {}

    std::vector<PageSize> sizesOf(const std::string& pdf) {
        std::string reason;
        const auto sizes = readPageSizes(pdf, work_, reason);
        EXPECT_TRUE(sizes) << reason;
        return sizes.value_or(std::vector<PageSize>{});
    }
};

// The mean difference of grey levels between the page rendered alone and the sheet's pixels where the
// page is to lie: scaled to fit its cell whole and centred in it.
double cellDifference(const Picture& sheetPicture, const SheetPlan& plan, int cell, const std::string& source,
                      int page, const PageSize& size, const std::string& scratch) {
    const double cellWidth = plan.sheet.width / plan.columns;
    const double cellHeight = plan.sheet.height / plan.rows;
    const double scale = std::min(cellWidth / size.width, cellHeight / size.height);
    const double left = (cell % plan.columns) * cellWidth + (cellWidth - size.width * scale) / 2;
    const double top = (cell / plan.columns) * cellHeight + (cellHeight - size.height * scale) / 2;
    const Picture alone = render(source, page, kDpi * scale, false, scratch);
    if (alone.width == 0) {
        return 255;
    }
    const int x0 = static_cast<int>(std::lround(left * kDpi / 72));
    const int y0 = static_cast<int>(std::lround(top * kDpi / 72));
    double sum = 0;
    int count = 0;
    // A pixel's rim is left out: the edges fall on different pixel boundaries in the two pictures.
    for (int y = 1; y + 1 < alone.height; ++y) {
        for (int x = 1; x + 1 < alone.width; ++x) {
            if (x0 + x >= sheetPicture.width || y0 + y >= sheetPicture.height) {
                return 255;
            }
            sum += std::abs(alone.at(x, y) - sheetPicture.at(x0 + x, y0 + y));
            ++count;
        }
    }
    return count == 0 ? 255 : sum / count;
}

struct LayoutCase {
    const char* name;
    std::vector<FixturePage> pages;
    int perSheet;
    int sheets;
    bool landscapeSheet;
};

std::vector<FixturePage> repeated(const PageSize& size, int count) {
    return std::vector<FixturePage>(static_cast<size_t>(count), FixturePage{size, 0});
}

TEST_F(SheetLayoutTest, EveryPageLiesInItsCellTheWayUpItWas) {
    const LayoutCase cases[] = {
        {"2 portrait A4", repeated(kA4, 5), 2, 3, true},
        {"4 portrait A4", repeated(kA4, 5), 4, 2, false},
        {"6 portrait A4", repeated(kA4, 7), 6, 2, true},
        {"9 portrait A4", repeated(kA4, 9), 9, 1, false},
        {"16 portrait A4", repeated(kA4, 17), 16, 2, false},
        {"2 landscape A4", repeated(kA4Landscape, 3), 2, 2, false},
        {"6 landscape A4", repeated(kA4Landscape, 6), 6, 1, false},
        {"4 landscape A4", repeated(kA4Landscape, 4), 4, 1, true},
        {"4 of mixed sizes and a turned page",
         {{kA4, 0}, {kA4Landscape, 0}, {kLetter, 0}, {kA4, 90}, {kA4, 0}},
         4,
         2,
         false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = work_ + "/source.pdf";
        const std::string output = work_ + "/sheets-out.pdf";
        writeFixturePdf(source, c.pages);
        const std::vector<PageSize> pages = sizesOf(source);
        const SheetPlan plan = planSheets(pages, c.perSheet);
        const StepOutcome step =
            layOutSheets(source, work_, static_cast<int>(pages.size()), plan, false, output);
        ASSERT_TRUE(step.done()) << step.error;
        const std::vector<PageSize> sheets = sizesOf(output);
        ASSERT_EQ(static_cast<int>(sheets.size()), c.sheets);
        for (const PageSize& sheet : sheets) {
            // The job's paper (A4 in every case) in the orientation that shows the pages largest.
            EXPECT_EQ(sheet.landscape(), c.landscapeSheet);
            EXPECT_NEAR(std::min(sheet.width, sheet.height), kA4.width, 1);
            EXPECT_NEAR(std::max(sheet.width, sheet.height), kA4.height, 1);
        }
        for (int sheet = 0; sheet < c.sheets; ++sheet) {
            const Picture picture = render(output, sheet + 1, kDpi, false, work_);
            ASSERT_GT(picture.width, 0);
            for (int cell = 0; cell < c.perSheet; ++cell) {
                const int page = sheet * c.perSheet + cell + 1;
                if (page > static_cast<int>(pages.size())) {
                    break;
                }
                const PageSize& size = pages[static_cast<size_t>(page - 1)];
                EXPECT_LT(cellDifference(picture, plan, cell, source, page, size, work_), 6)
                    << "page " << page << " is not in cell " << cell << " of sheet " << sheet + 1;
                // The comparison tells pages apart: the neighbour's page is not found in this cell.
                const int other = page == 1 ? 2 : page - 1;
                if (pages[static_cast<size_t>(other - 1)].width == size.width) {
                    EXPECT_GT(cellDifference(picture, plan, cell, source, other, size, work_), 12);
                }
            }
        }
        // Nothing of pdftopdf's and qpdf's work is left beside the sheets.
        for (const auto& entry : fs::directory_iterator(work_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "source.pdf" || name == "sheets-out.pdf" || name.rfind("pdfinfo", 0) == 0)
                << name;
        }
    }
}

// The darkest pixel in a band along the left edge of each cell, inside the cell (the fixture's pages
// have white margins, so only a border can be dark there).
int darkestAlongLeftEdges(const Picture& picture, const SheetPlan& plan, double dpi) {
    int darkest = 255;
    const double cellWidth = plan.sheet.width / plan.columns;
    const double cellHeight = plan.sheet.height / plan.rows;
    for (int cell = 0; cell < plan.columns * plan.rows; ++cell) {
        const int x0 = static_cast<int>((cell % plan.columns) * cellWidth * dpi / 72);
        const int y = static_cast<int>(((cell / plan.columns) + 0.5) * cellHeight * dpi / 72);
        // pdftopdf draws the border a few points inside the page's edge.
        for (int x = x0; x < x0 + static_cast<int>(8 * dpi / 72); ++x) {
            darkest = std::min(darkest, picture.at(x, y));
        }
    }
    return darkest;
}

TEST_F(SheetLayoutTest, BordersAreDrawnOnlyWhenAsked) {
    const std::string source = work_ + "/source.pdf";
    writeFixturePdf(source, repeated(kA4, 4));
    const std::vector<PageSize> pages = sizesOf(source);
    const SheetPlan plan = planSheets(pages, 4);
    for (const bool borders : {true, false}) {
        SCOPED_TRACE(borders ? "with borders" : "without borders");
        const std::string output = work_ + (borders ? "/with.pdf" : "/without.pdf");
        ASSERT_TRUE(layOutSheets(source, work_, 4, plan, borders, output).done());
        const Picture picture = render(output, 1, 150, false, work_);
        ASSERT_GT(picture.width, 0);
        if (borders) {
            EXPECT_LT(darkestAlongLeftEdges(picture, plan, 150), 160);
        } else {
            EXPECT_EQ(darkestAlongLeftEdges(picture, plan, 150), 255);
        }
    }
}

TEST_F(SheetLayoutTest, TheSheetIsTurnedOnlyWhenThePagesComeOutLarger) {
    const std::vector<PageSize> portrait(3, kA4);
    const std::vector<PageSize> landscape(3, kA4Landscape);
    struct Case {
        const std::vector<PageSize>* pages;
        int perSheet;
        int columns;
        int rows;
        bool landscapeSheet;
    };
    const Case cases[] = {
        {&portrait, 2, 2, 1, true},   {&portrait, 4, 2, 2, false},  {&portrait, 6, 3, 2, true},
        {&portrait, 9, 3, 3, false},  {&portrait, 16, 4, 4, false}, {&landscape, 2, 1, 2, false},
        {&landscape, 6, 2, 3, false}, {&landscape, 16, 4, 4, true},
    };
    for (const Case& c : cases) {
        const SheetPlan plan = planSheets(*c.pages, c.perSheet);
        SCOPED_TRACE(std::to_string(c.perSheet) + (c.pages == &portrait ? " portrait" : " landscape"));
        EXPECT_EQ(plan.columns, c.columns);
        EXPECT_EQ(plan.rows, c.rows);
        EXPECT_EQ(plan.sheet.landscape(), c.landscapeSheet);
        // pdftopdf turns the sheet of 2 and 6 pages: it is given the other orientation.
        EXPECT_EQ(plan.givenSize.landscape(),
                  c.perSheet == 2 || c.perSheet == 6 ? !c.landscapeSheet : c.landscapeSheet);
    }
    // A US Letter job is laid out on US Letter.
    const SheetPlan letter = planSheets({kLetter, kLetter}, 2);
    EXPECT_NEAR(letter.sheet.width, 792, 0.5);
    EXPECT_NEAR(letter.sheet.height, 612, 0.5);
}

TEST_F(SheetLayoutTest, OnlyTheOfferedCountsAreTaken) {
    for (const std::uint32_t count : {1u, 2u, 4u, 6u, 9u, 16u}) {
        EXPECT_TRUE(offeredPagesPerSheet(count)) << count;
    }
    for (const std::uint32_t count : {0u, 3u, 5u, 8u, 12u, 17u, 32u, 4294967295u}) {
        EXPECT_FALSE(offeredPagesPerSheet(count)) << count;
    }
}

TEST_F(SheetLayoutTest, ADocumentThatIsNoPdfIsAClearFailure) {
    const std::string source = work_ + "/source.pdf";
    std::ofstream(source) << "this is not a PDF document\n";
    const std::string output = work_ + "/sheets-out.pdf";
    const StepOutcome step = layOutSheets(source, work_, 1, planSheets({kA4}, 2), false, output);
    EXPECT_EQ(step.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(step.error.rfind("pdftopdf failed: exit code", 0), 0u) << step.error;
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(fs::exists(source));
}

} // namespace
} // namespace backend
