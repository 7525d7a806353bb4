// The paper size tool's window in this test's own thread, over the recording spooler: what it shows
// for a printer, choosing another printer, making a paper the default, and the failure message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quillet_resources.h"
#include "testing/automation.h"
#include "testing/fake_system.h"
#include "testing/recording_spooler.h"
#include "testing/recording_user_interface.h"
#include "tools/quillet/paper_size_dialog.h"

namespace {

// The spooler is set up before each test opens the window, so a test can change printers first and
// then call open().
class PaperSizeWindow : public ::testing::Test {
protected:
    testing_support::RecordingSpooler spooler;
    testing_support::RecordingUserInterface ui;
    testing_support::FakeSystem system;
    HWND window = nullptr;
    // TearDown destroys the window before the fixture's members, and so before this object, are
    // destroyed.
    std::unique_ptr<quillet::PaperSizeDialog> dialog;

    void SetUp() override {
        spooler.addPrinter("Tnd-PDF-A"); // A4 and Letter, Letter by default
        auto& tandora = spooler.addPrinter("Tandora");
        // A3 comes after the two papers the printer already has, and its default is set to A4.
        tandora.papers.push_back({DMPAPER_A3, "A3", {2970, 4200}});
        tandora.devMode->dmPaperSize = DMPAPER_A4;
    }

    // requested is the name of a printer to choose first; empty asks for none.
    void open(platform::Language language = platform::Language::English, const std::string& requested = {}) {
        dialog = std::make_unique<quillet::PaperSizeDialog>(spooler, ui, system, language, requested);
        window = dialog->create(::GetModuleHandleW(nullptr));
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        if (window != nullptr) {
            ::DestroyWindow(window);
        }
        // Every spooler handle the window opened was closed again.
        EXPECT_EQ(spooler.openHandles(), 0);
    }

    [[nodiscard]] std::wstring current() const {
        return automation::controlText(window, IDC_QUILLET_CURRENT);
    }
};

TEST_F(PaperSizeWindow, ShowsTheVirtualPrintersPapersWithItsDefaultChosen) {
    open();
    EXPECT_EQ(automation::windowText(window), L"Tandora default paper size");
    // Sorted: the printer added second comes first.
    EXPECT_EQ(automation::comboItems(window, IDC_QUILLET_PRINTER),
              (std::vector<std::wstring>{L"Tandora", L"Tnd-PDF-A"}));
    EXPECT_EQ(automation::comboSelection(window, IDC_QUILLET_PRINTER), L"Tandora");
    // Each item is the paper's name, a tab, and its size in millimetres, in the order the printer
    // reports its papers.
    EXPECT_EQ(automation::listItems(window, IDC_QUILLET_PAPERS),
              (std::vector<std::wstring>{L"A4\t210.0 x 297.0 mm", L"Letter\t215.9 x 279.4 mm",
                                         L"A3\t297.0 x 420.0 mm"}));
    // The selection follows the printer's default A4 set in SetUp.
    EXPECT_EQ(automation::listSelection(window, IDC_QUILLET_PAPERS), L"A4\t210.0 x 297.0 mm");
    EXPECT_EQ(current(), L"Default paper: A4 (210.0 x 297.0 mm)");
    EXPECT_TRUE(automation::isEnabled(window, IDC_QUILLET_SET));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PaperSizeWindow, JapaneseTexts) {
    open(platform::Language::Japanese);
    EXPECT_EQ(automation::windowText(window), L"Tandora の規定の用紙サイズ");
    EXPECT_EQ(current(), L"規定の用紙: A4 (210.0 x 297.0 mm)");
}

// A user without administrator rights sets their own default paper.
TEST_F(PaperSizeWindow, ChoosingAPaperAndSetMakesItTheDefault) {
    // printers[1] is the second printer added, the one the window chooses when it opens.
    spooler.printers[1].administrable = false;
    open();
    ASSERT_TRUE(automation::selectListItem(window, IDC_QUILLET_PAPERS, L"A3\t297.0 x 420.0 mm"));
    ASSERT_TRUE(automation::clickButton(window, IDC_QUILLET_SET));
    // The one SetPrinter call goes to the chosen printer, and the line naming the default is
    // updated afterwards.
    ASSERT_EQ(spooler.setPrinterCalls.size(), 1u);
    EXPECT_EQ(spooler.setPrinterCalls[0].printer, "Tandora");
    ASSERT_TRUE(spooler.printers[1].userDevMode.has_value());
    EXPECT_EQ(spooler.printers[1].userDevMode->dmPaperSize, DMPAPER_A3);
    EXPECT_EQ(spooler.printers[1].devMode->dmPaperSize, DMPAPER_A4) << "the default for everyone";
    EXPECT_EQ(current(), L"Default paper: A3 (297.0 x 420.0 mm)");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PaperSizeWindow, ChoosingAnotherPrinterShowsItsPapers) {
    open();
    ASSERT_TRUE(automation::selectComboItem(window, IDC_QUILLET_PRINTER, L"Tnd-PDF-A"));
    // This printer has only the two papers it was given at creation.
    EXPECT_EQ(automation::listItems(window, IDC_QUILLET_PAPERS).size(), 2u);
    EXPECT_EQ(current(), L"Default paper: Letter (215.9 x 279.4 mm)");
    ASSERT_TRUE(automation::selectListItem(window, IDC_QUILLET_PAPERS, L"A4\t210.0 x 297.0 mm"));
    ASSERT_TRUE(automation::clickButton(window, IDC_QUILLET_SET));
    ASSERT_TRUE(spooler.printers[0].userDevMode.has_value());
    EXPECT_EQ(spooler.printers[0].userDevMode->dmPaperSize, DMPAPER_A4);
    // The window changed only the printer that was chosen at the moment Set was clicked.
    EXPECT_FALSE(spooler.printers[1].userDevMode.has_value()) << "Tandora stays as it was";
}

TEST_F(PaperSizeWindow, ARequestedPrinterComesFirst) {
    open(platform::Language::English, "tnd-pdf-a");
    EXPECT_EQ(automation::comboSelection(window, IDC_QUILLET_PRINTER), L"Tnd-PDF-A");
}

TEST_F(PaperSizeWindow, APrinterWithoutPapersOrAnUnknownDefaultSaysSo) {
    spooler.printers[1].papers.clear();
    // The first printer's default is A3, which its list of papers does not contain.
    spooler.printers[0].devMode->dmPaperSize = DMPAPER_A3; // not among its papers
    open();
    EXPECT_TRUE(automation::listItems(window, IDC_QUILLET_PAPERS).empty());
    // Without papers, this text replaces the default paper line and Set stays disabled.
    EXPECT_EQ(current(), L"This printer reports no paper sizes.");
    EXPECT_FALSE(automation::isEnabled(window, IDC_QUILLET_SET));
    ASSERT_TRUE(automation::selectComboItem(window, IDC_QUILLET_PRINTER, L"Tnd-PDF-A"));
    // A default code found among none of the printer's papers shows as unknown.
    EXPECT_EQ(current(), L"Default paper: (unknown)");
    EXPECT_FALSE(automation::isEnabled(window, IDC_QUILLET_SET)) << "nothing chosen yet";
}

TEST_F(PaperSizeWindow, AFailedChangeIsReportedWithTheSystemsReason) {
    // Its SetPrinter call fails as access denied, as in the catalog tests.
    spooler.printers[1].setPrinterFails = true;
    open();
    ASSERT_TRUE(automation::selectListItem(window, IDC_QUILLET_PAPERS, L"A3\t297.0 x 420.0 mm"));
    ASSERT_TRUE(automation::clickButton(window, IDC_QUILLET_SET));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const auto& box = ui.boxes[0];
    EXPECT_EQ(box.caption, "Tandora default paper size");
    // rfind at position 0 checks that the text starts with this line.
    EXPECT_EQ(box.text.rfind("Cannot change the default paper.\n", 0), 0u) << box.text;
    // The printer's name follows on a line of its own.
    EXPECT_NE(box.text.find("\nTandora"), std::string::npos);
    EXPECT_GT(box.text.size(), std::string("Cannot change the default paper.\n\nTandora").size())
        << "the system's text for access denied is missing";
    EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The box is owned by the window, so it is modal over it.
    EXPECT_EQ(box.owner, window);
    // After the failure the line still names the old default.
    EXPECT_EQ(current(), L"Default paper: A4 (210.0 x 297.0 mm)");
}

} // namespace
