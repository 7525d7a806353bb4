// The real Quillet.exe under Wine on a private CUPS queue of its own: it shows the queue's papers and
// its default paper, makes another paper the default, and ends when closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "quillet_resources.h"
#include "testing/program.h"
#include "testing/unix_command.h"

namespace {

using namespace std::chrono_literals;

// A queue of its own, so that the changed default paper reaches no other test.
constexpr char kQueue[] = "Tnd-Quillet";

class QuilletUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_support::buildTree().empty()) << "run through scripts/wine-run";
        std::string output;
        ASSERT_EQ(testing_support::cupsQueue("add-queue", kQueue, &output), 0) << output;
    }
    void TearDown() override { EXPECT_EQ(testing_support::cupsQueue("remove-queue", kQueue), 0); }
};

TEST_F(QuilletUnderWine, ShowsTheQueuesPapersAndChangesItsDefaultPaper) {
    automation::Program quillet;
    ASSERT_TRUE(quillet.start(automation::siblingCommand("Quillet.exe", kQueue)));
    HWND window =
        automation::waitForWindow({L"Tandora default paper size", L"#32770", quillet.processId()}, 30s);
    ASSERT_NE(window, nullptr) << "no window appeared";

    const auto printers = automation::comboItems(window, IDC_QUILLET_PRINTER);
    for (const wchar_t* expected : {L"Tnd-PDF-A", L"Tnd-PDF-B", L"Tnd-Margins", L"Tnd-Quillet"}) {
        EXPECT_NE(std::find(printers.begin(), printers.end(), expected), printers.end());
    }
    EXPECT_EQ(automation::comboSelection(window, IDC_QUILLET_PRINTER), L"Tnd-Quillet");
    const auto papers = automation::listItems(window, IDC_QUILLET_PAPERS);
    EXPECT_GT(papers.size(), 10u);
    // Wine's A4 is 2099 x 2970 tenths of a millimetre.
    EXPECT_EQ(automation::listSelection(window, IDC_QUILLET_PAPERS), L"A4\t209.9 x 297.0 mm");
    EXPECT_EQ(automation::controlText(window, IDC_QUILLET_CURRENT), L"Default paper: A4 (209.9 x 297.0 mm)");

    ASSERT_TRUE(automation::selectListItem(window, IDC_QUILLET_PAPERS, L"US Letter\t215.9 x 279.4 mm"));
    // Posted: a failure would open a message box, which waitForExit below would report.
    ASSERT_TRUE(automation::postClick(window, IDC_QUILLET_SET));
    EXPECT_TRUE(automation::waitUntil(
        [&] {
            return automation::controlText(window, IDC_QUILLET_CURRENT) ==
                   L"Default paper: US Letter (215.9 x 279.4 mm)";
        },
        10s))
        << ::testing::PrintToString(automation::controlText(window, IDC_QUILLET_CURRENT));

    ASSERT_TRUE(automation::postClose(window));
    ASSERT_TRUE(quillet.waitForExit(20s));
    EXPECT_EQ(quillet.exitCode(), 0u);
    for (const auto& box : quillet.boxes()) {
        ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
    }
}

} // namespace
