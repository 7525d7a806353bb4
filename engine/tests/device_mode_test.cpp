// The device mode adjustments and the page geometry of playback, against figures worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/device_mode.h"
#include "testing/fake_printing.h"

namespace {

using engine::DeviceMetrics;

struct RectangleCase {
    const char* why;
    RECTL frame;
    DeviceMetrics metrics;
    RECT expected;
};

// 600 dpi A4: 4961 x 7016 pixels on 210 x 297 mm.
constexpr DeviceMetrics k600DpiA4{4961, 7016, 210, 297};

class DestinationRectangle : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(DestinationRectangle, IsTheFrameInPixelsAsSinglePrecisionGivesIt) {
    const RectangleCase& c = GetParam();
    const RECT bounds = engine::destinationRectangle(c.frame, c.metrics);
    EXPECT_EQ(bounds.left, c.expected.left) << c.why;
    EXPECT_EQ(bounds.top, c.expected.top) << c.why;
    EXPECT_EQ(bounds.right, c.expected.right) << c.why;
    EXPECT_EQ(bounds.bottom, c.expected.bottom) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, DestinationRectangle,
    ::testing::Values(
        // 5359 x 4961 = 26 585 999 has no float; the nearest is 26 586 000, and 26 586 000 / 21 000 is
        // 1266 exactly, where exact arithmetic (1265.99995) or the ratio first (5359 x 0.23624) give 1265.
        // -150 x 7016 / 29 700 = -35.4: toward zero, not down. 20 999 x 4961 / 21 000 = 4960.76;
        // 29 699 x 7016 / 29 700 = 7015.76.
        RectangleCase{"single precision, product first, toward zero",
                      {5359, -150, 20999, 29699},
                      k600DpiA4,
                      {1266, -35, 4960, 7015}},
        // 300 dpi A4 landscape: 29 700 x 3508 / 29 700 and 21 000 x 2480 / 21 000.
        RectangleCase{
            "whole landscape sheet", {0, 0, 29700, 21000}, {3508, 2480, 297, 210}, {0, 0, 3508, 2480}},
        // A device reporting no size cannot give a pixel figure; the division by zero gives no garbage.
        RectangleCase{"device without size", {0, 0, 21000, 29700}, {2480, 3508, 0, 0}, {0, 0, 0, 0}}));

TEST(PageOrientation, ComparesTheRightAndBottomEdgesAsTheyAre) {
    EXPECT_EQ(engine::pageOrientation({0, 0, 29700, 21000}), DMORIENT_LANDSCAPE);
    EXPECT_EQ(engine::pageOrientation({0, 0, 21000, 29700}), DMORIENT_PORTRAIT);
    EXPECT_EQ(engine::pageOrientation({0, 0, 21000, 21000}), DMORIENT_PORTRAIT);
    // 10 000 wide and 12 000 high, but its right edge (15 000) lies beyond its bottom edge (12 000).
    EXPECT_EQ(engine::pageOrientation({5000, 0, 15000, 12000}), DMORIENT_LANDSCAPE);
}

TEST(JobPaper, ReplacesThePaperFieldsAndTheCopiesOnlyWhenAsked) {
    engine::JobPaper paper;
    paper.paperCode = DMPAPER_B5;
    paper.formName = std::string(31, 'F');
    paper.paperWidth = 1820;
    paper.paperLength = 2570;
    paper.copies = 4;

    for (const bool withCopies : {false, true}) {
        const auto bytes = testing_support::makeDevMode("Printer A", DMPAPER_LETTER, DMORIENT_PORTRAIT, 2);
        DEVMODEA mode = testing_support::devModeFields(bytes);
        std::memset(mode.dmFormName, 'x', sizeof(mode.dmFormName));
        const DWORD fields = mode.dmFields;
        engine::applyJobPaper(mode, paper, withCopies);
        EXPECT_EQ(mode.dmPaperSize, DMPAPER_B5);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mode.dmFormName)), std::string(31, 'F'));
        EXPECT_EQ(mode.dmPaperWidth, 1820);
        EXPECT_EQ(mode.dmPaperLength, 2570);
        EXPECT_EQ(mode.dmCopies, withCopies ? 4 : 2);
        EXPECT_EQ(mode.dmFields, fields);
    }
}

} // namespace
