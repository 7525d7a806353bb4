// The window placement string: parsing, writing, and applying it at start-up.
#include <gtest/gtest.h>

#include "window/placement.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

// One row of the parse table: the stored text, whether parsing must succeed, and the ten numbers
// it must yield in the order flags, showCmd, minimum x and y, maximum x and y, then the normal
// rectangle's left, top, right and bottom. Rows that must fail leave numbers all zero, and the
// test never reads them.
struct PlacementCase {
    const char* text;
    bool applied;
    std::array<int, 10> numbers;
};

class PlacementParseTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementParseTest, TenIntegersInDecimalHexOrOctal) {
    const PlacementCase& expected = GetParam();
    const auto placement = window::parsePlacement(expected.text);
    ASSERT_EQ(placement.has_value(), expected.applied) << expected.text;
    if (!placement) {
        return;
    }
    // A parsed placement has its length set to 44, the size of WINDOWPLACEMENT: eleven four-byte
    // fields (three UINTs, two POINTs, one RECT).
    EXPECT_EQ(placement->length, 44u);
    // flags and showCmd are unsigned fields; casting them to int lets the whole result be compared
    // with the row as one array.
    const std::array<int, 10> numbers = {int(placement->flags),
                                         int(placement->showCmd),
                                         placement->ptMinPosition.x,
                                         placement->ptMinPosition.y,
                                         placement->ptMaxPosition.x,
                                         placement->ptMaxPosition.y,
                                         placement->rcNormalPosition.left,
                                         placement->rcNormalPosition.top,
                                         placement->rcNormalPosition.right,
                                         placement->rcNormalPosition.bottom};
    EXPECT_EQ(numbers, expected.numbers);
}

// The second row traces each base: 0x10 gives 16, 0X1f gives 31, the leading zero of 010 makes it
// octal 8, and -010 gives -8. Nine numbers, four numbers, an empty string and a letter in place of
// a number are each refused.
INSTANTIATE_TEST_SUITE_P(
    Strings, PlacementParseTest,
    ::testing::Values(
        PlacementCase{"0:1:-1:-1:-8:-31:100:120:640:600", true, {0, 1, -1, -1, -8, -31, 100, 120, 640, 600}},
        PlacementCase{"0:1:0x10:0X1f:010:-010:0:0:0:0", true, {0, 1, 16, 31, 8, -8, 0, 0, 0, 0}},
        PlacementCase{"0:1:-1:-1:-8:-31:100:120:640", false, {}}, PlacementCase{"0:1:-1:-1", false, {}},
        PlacementCase{"", false, {}}, PlacementCase{"0:1:a:-1:-8:-31:100:120:640:600", false, {}}));

// formatPlacement writes the same ten fields, colon separated and in decimal, and parsePlacement
// reads that text back.
TEST(PlacementFormatTest, WritesWhatItReads) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.flags = 2;
    placement.showCmd = SW_SHOWMINIMIZED;
    placement.ptMinPosition = {-32000, -32000};
    placement.ptMaxPosition = {-1, -1};
    placement.rcNormalPosition = {10, 20, 500, 620};
    const std::string text = window::formatPlacement(placement);
    EXPECT_EQ(text, "2:2:-32000:-32000:-1:-1:10:20:500:620");
    const auto back = window::parsePlacement(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rcNormalPosition.right, 500);
}

using PlacementStartTest = MainDialogTest;

// GetWindowPlacement needs length set to the structure's size before the call.
RECT normalPosition(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ::GetWindowPlacement(window, &placement);
    return placement.rcNormalPosition;
}

// The saved string is read from key TandiUIpos of section Settings. Here 0x30 and octal 060 both
// give 48, so left and top come out as 48.
TEST_F(PlacementStartTest, TheSavedPlacementIsAppliedOnlyWhenComplete) {
    writeSetting("Print Group", "Current Selected", "Default");
    testing_support::createFolders(settingsFolder());
    ::WritePrivateProfileStringA("Settings", "TandiUIpos", "0:1:-1:-1:-1:-1:0x30:060:530:450",
                                 placementFile().c_str());
    open();
    const RECT applied = normalPosition(dialog->GetSafeHwnd());
    EXPECT_EQ(applied.left, 48);
    EXPECT_EQ(applied.top, 48);
    EXPECT_EQ(applied.right, 530);
    EXPECT_EQ(applied.bottom, 450);

    ::WritePrivateProfileStringA("Settings", "TandiUIpos", "0:1:-1:-1:-1:-1:48:48:530",
                                 placementFile().c_str());
    // With only nine numbers the saved text is not applied, so the right edge is not 530.
    open();
    const RECT ignored = normalPosition(dialog->GetSafeHwnd());
    EXPECT_NE(ignored.right, 530);
}

} // namespace
} // namespace window_tests
