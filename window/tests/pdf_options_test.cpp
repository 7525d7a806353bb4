// The PDF controls of the main window: start-up, the check box and its refusal, the folder browser,
// the file manager and the details dialog, with the shell through its double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include "platform/message_box.h"
#include "testing/window_watcher.h"
#include "window/resource.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

using ::testing::ElementsAre;
using testing_support::WindowWatcher;
using Execution = testing_support::RecordedShellExecute;

// Title the folder browser must carry.
constexpr char kBrowseTitle[] = "作成したPDFファイルを保存するフォルダーを選択します。";
// Text of the box that refuses to switch PDF off while no slot holds an enabled printer.
constexpr char kCannotSwitchOff[] = "有効なプリンターが 0 の場合は無効にできません。";
// The controls whose enabled state follows the PDF check box.
constexpr int kPdfControls[] = {IDC_PDF_FOLDER, IDC_PDF_BROWSE, IDC_PDF_OPEN, IDC_PDF_DETAILS};

class PdfOptionsTest : public MainDialogTest {
protected:
    // A known group, so that the first start puts no default printer into slot 1.
    PdfOptionsTest() { writeSetting("Print Group", "Current Selected", "Default"); }

    // The watcher is checked after the base teardown, so windows that come up while it runs are
    // counted too.
    void TearDown() override {
        MainDialogTest::TearDown();
        EXPECT_THAT(watcher.unexpectedWindows(), ::testing::IsEmpty());
        EXPECT_EQ(watcher.pendingHandlers(), 0u) << "an expected window never came";
    }

    // A slot counts as enabled when it has both a printer name and Available set to "1".
    void enableSlot(int slot, const std::string& printer) {
        writeSetting("Printers", "Printer" + std::to_string(slot), printer);
        writeSetting("Printers", "Available" + std::to_string(slot), "1");
    }

    void expectPdfControlsEnabled(bool expected) {
        for (const int id : kPdfControls) {
            EXPECT_EQ(enabled(id), expected) << "control " << id;
        }
    }

    // The refusal is an OK/Cancel information box with no owner and Japanese buttons, whatever
    // answer it gets.
    void expectRefusal() {
        const auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, ansi(kCannotSwitchOff));
        EXPECT_EQ(boxes[0].caption, dialog->messageCaption());
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].style, UINT(MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST));
        EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    }

    WindowWatcher watcher{L"Tandora 3(Setting Window)"};
};

// pdfKeys are written under "PDF File" before opening; the other fields are what the window shows
// and the four pair keys after the start.
struct StartCase {
    std::vector<std::pair<std::string, std::string>> pdfKeys; // "PDF File" before the start
    bool on;
    std::string folder;
    std::string sameName, dateName, overwrite, seqnumber; // after the start
};

class PdfStartTest : public PdfOptionsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PdfStartTest, TheSwitchAndFolderAreShownAndBothPairsMadeConsistent) {
    const StartCase& expected = GetParam();
    for (const auto& [key, value] : expected.pdfKeys) {
        writeSetting("PDF File", key, value);
    }
    open(Language::Japanese);
    EXPECT_EQ(checked(IDC_PDF_ON), expected.on);
    EXPECT_EQ(dialog->pdfOn(), expected.on);
    expectPdfControlsEnabled(expected.on);
    EXPECT_EQ(textOf(IDC_PDF_FOLDER), expected.folder);
    EXPECT_EQ(setting("PDF File", "SameName.PDF"), expected.sameName);
    EXPECT_EQ(setting("PDF File", "yyyymmddmm.PDF"), expected.dateName);
    EXPECT_EQ(setting("PDF File", "Overwrite"), expected.overwrite);
    EXPECT_EQ(setting("PDF File", "Seqnumber"), expected.seqnumber);
    if (expected.pdfKeys.empty()) {
        // The switch itself is only read.
        EXPECT_EQ(setting("PDF File", "yes"), "<missing>");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PdfStartTest,
    ::testing::Values(
        // A first start: off, and the pairs get their defaults.
        StartCase{{}, false, "", "1", "0", "1", "0"},
        // The engine's spelling of the switch is the same key.
        StartCase{{{"yes", "1"}, {"Folder", "C:\\PDF out"}}, true, "C:\\PDF out", "1", "0", "1", "0"},
        StartCase{{{"Yes", "0"}, {"Folder", "C:\\PDF"}}, false, "C:\\PDF", "1", "0", "1", "0"},
        // Only the first key of each pair counts; the second is made its opposite.
        StartCase{{{"Yes", "2"}, {"SameName.PDF", "0"}, {"yyyymmddmm.PDF", "0"}, {"Overwrite", "0"}},
                  true,
                  "",
                  "0",
                  "1",
                  "0",
                  "1"},
        StartCase{{{"Yes", "1"}, {"SameName.PDF", "7"}, {"yyyymmddmm.PDF", "1"}, {"Seqnumber", "1"}},
                  true,
                  "",
                  "1",
                  "0",
                  "1",
                  "0"}));

TEST_F(PdfOptionsTest, AFolderLongerThanAPathIsCutToWhatThePathBufferHolds) {
    // "C:\\" plus 300 characters is 303; the field keeps 259, a MAX_PATH buffer of 260 less its
    // terminator.
    writeSetting("PDF File", "Folder", "C:\\" + std::string(300, 'f'));
    open();
    EXPECT_EQ(textOf(IDC_PDF_FOLDER).size(), 259u);
}

// The slots as the settings file holds them decide, not the rows on the screen.
struct SlotCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> printers; // section "Printers"
    bool mayUntick;
};

class PdfUntickTest : public PdfOptionsTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(PdfUntickTest, UntickingNeedsAnEnabledSlotThatNamesAPrinter) {
    writeSetting("PDF File", "Yes", "1");
    writeSetting("PDF File", "Folder", "C:\\PDF");
    open();
    // The printers are written after open, so the click reads the file as it is then.
    for (const auto& [key, value] : GetParam().printers) {
        writeSetting("Printers", key, value);
    }
    // The answer for the refusal box if one comes; the outcome is checked either way.
    ui.answers = {IDCANCEL};
    click(IDC_PDF_ON);
    if (GetParam().mayUntick) {
        EXPECT_THAT(ui.boxes, ::testing::IsEmpty());
        EXPECT_FALSE(checked(IDC_PDF_ON));
        EXPECT_FALSE(dialog->pdfOn());
        EXPECT_EQ(setting("PDF File", "yes"), "0");
        expectPdfControlsEnabled(false);
    } else {
        expectRefusal();
        EXPECT_TRUE(checked(IDC_PDF_ON));
        EXPECT_TRUE(dialog->pdfOn());
        EXPECT_EQ(setting("PDF File", "yes"), "1");
        expectPdfControlsEnabled(true);
    }
    // No browser opens because a folder is set.
    EXPECT_THAT(shell.browses, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Slots, PdfUntickTest,
    ::testing::Values(SlotCase{"NoSlotAtAll", {}, false},
                      SlotCase{"EnabledWithoutPrinter", {{"Available3", "1"}, {"Printer3", ""}}, false},
                      SlotCase{"PrinterButDisabled", {{"Available2", "0"}, {"Printer2", "Tnd-B"}}, false},
                      // The engine takes a missing switch as off, and so does the count.
                      SlotCase{"PrinterWithoutSwitch", {{"Printer4", "Tnd-C"}}, false},
                      SlotCase{"EnabledPrinter", {{"Available10", "1"}, {"Printer10", "Tnd-C"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfOptionsTest, EitherButtonOfTheRefusalKeepsTheBoxTicked) {
    writeSetting("PDF File", "Yes", "1");
    writeSetting("PDF File", "Folder", "C:\\PDF");
    open();
    // Both answers are tried in turn on the same window, and each click is refused again.
    for (const int answer : {IDOK, IDCANCEL}) {
        ui.answers = {answer};
        click(IDC_PDF_ON);
        expectRefusal();
        EXPECT_TRUE(checked(IDC_PDF_ON)) << answer;
        EXPECT_EQ(setting("PDF File", "yes"), "1");
    }
}

// Only unticking looks at the printers; ticking succeeds with none enabled.
TEST_F(PdfOptionsTest, TickingIsAllowedWithoutAnyEnabledSlot) {
    writeSetting("PDF File", "Folder", "C:\\PDF");
    open();
    click(IDC_PDF_ON);
    EXPECT_TRUE(checked(IDC_PDF_ON));
    EXPECT_TRUE(dialog->pdfOn());
    EXPECT_EQ(setting("PDF File", "yes"), "1");
    expectPdfControlsEnabled(true);
    EXPECT_THAT(shell.browses, ::testing::IsEmpty());
}

// chosen is what the browser returns, or nullopt for a cancel; enabledSlot puts an enabled printer
// in slot 1; endsOn and refused give the expected end state.
struct EmptyFolderCase {
    const char* name;
    bool startsOn;
    std::optional<std::string> chosen; // what the browser gives; nothing: cancelled
    bool enabledSlot;
    bool endsOn;
    bool refused;
};

class PdfEmptyFolderTest : public PdfOptionsTest, public ::testing::WithParamInterface<EmptyFolderCase> {};

TEST_P(PdfEmptyFolderTest, AClickWithoutAFolderOpensTheBrowserFirst) {
    const EmptyFolderCase& c = GetParam();
    // No Folder key is written, so the shown folder is empty and any click on the box opens the
    // browser first.
    writeSetting("PDF File", "Yes", c.startsOn ? "1" : "0");
    if (c.enabledSlot) {
        enableSlot(1, "Tnd-A");
    }
    open(Language::Japanese);
    shell.browseAnswers = {c.chosen};
    click(IDC_PDF_ON);
    // Exactly one browse is expected: owned by the main window, rooted at the desktop, file-system
    // folders only, no callback, and COM initialised.
    ASSERT_EQ(shell.browses.size(), 1u);
    const auto& browse = shell.browses[0];
    EXPECT_EQ(browse.owner, dialog->GetSafeHwnd());
    EXPECT_TRUE(browse.rootedAtDesktop);
    EXPECT_EQ(browse.title, ansi(kBrowseTitle));
    EXPECT_EQ(browse.flags, UINT(BIF_RETURNONLYFSDIRS));
    EXPECT_FALSE(browse.withCallback);
    EXPECT_TRUE(browse.comInitialised);
    // The folder is written in every case, the chosen one or the empty one shown before.
    EXPECT_EQ(setting("PDF File", "Folder"), c.chosen.value_or(""));
    EXPECT_EQ(textOf(IDC_PDF_FOLDER), c.chosen.value_or(""));
    if (c.refused) {
        expectRefusal();
    }
    EXPECT_EQ(checked(IDC_PDF_ON), c.endsOn);
    EXPECT_EQ(setting("PDF File", "yes"), c.endsOn ? "1" : "0");
    expectPdfControlsEnabled(c.endsOn);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, PdfEmptyFolderTest,
    ::testing::Values(EmptyFolderCase{"TickChosen", false, "D:\\Scans", false, true, false},
                      EmptyFolderCase{"TickCancelled", false, std::nullopt, false, true, false},
                      EmptyFolderCase{"UntickChosen", true, "D:\\Scans", true, false, false},
                      EmptyFolderCase{"UntickCancelled", true, std::nullopt, true, false, false},
                      // The browser comes before the refusal.
                      EmptyFolderCase{"UntickRefused", true, "D:\\Scans", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfOptionsTest, BrowseCancelledRewritesTheFolderAsShown) {
    writeSetting("PDF File", "Yes", "1");
    writeSetting("PDF File", "Folder", "C:\\Shown");
    open();
    // Changed behind the window's back: the window's folder wins.
    writeSetting("PDF File", "Folder", "C:\\Elsewhere");
    // This browse gets no folder, and the folder shown in the window is written back over the
    // file's value.
    click(IDC_PDF_BROWSE);
    ASSERT_EQ(shell.browses.size(), 1u);
    EXPECT_EQ(textOf(IDC_PDF_FOLDER), "C:\\Shown");
    EXPECT_EQ(setting("PDF File", "Folder"), "C:\\Shown");
    // And once chosen, the choice is shown and written.
    shell.browseAnswers = {std::string("E:\\Archiv\\PDF")};
    click(IDC_PDF_BROWSE);
    EXPECT_EQ(textOf(IDC_PDF_FOLDER), "E:\\Archiv\\PDF");
    EXPECT_EQ(setting("PDF File", "Folder"), "E:\\Archiv\\PDF");
    // The second browse also ran with COM initialised.
    EXPECT_TRUE(shell.browses[1].comInitialised);
}

TEST_F(PdfOptionsTest, OpenExploresTheShownFolderEvenWhenEmpty) {
    writeSetting("PDF File", "Yes", "1");
    writeSetting("PDF File", "Folder", "C:\\PDF out");
    open();
    // SE_ERR_PNF makes both explores fail.
    shell.executeResult = SE_ERR_PNF;
    click(IDC_PDF_OPEN);
    writeSetting("PDF File", "Folder", "");
    ::SetWindowTextA(item(IDC_PDF_FOLDER), "");
    // The file key and the shown text are both emptied, and the click still explores, with an
    // empty path.
    click(IDC_PDF_OPEN);
    EXPECT_THAT(shell.executions, ElementsAre(Execution{dialog->GetSafeHwnd(), "explore", "C:\\PDF out",
                                                        std::nullopt, std::nullopt, SW_SHOWNORMAL},
                                              Execution{dialog->GetSafeHwnd(), "explore", "", std::nullopt,
                                                        std::nullopt, SW_SHOWNORMAL}));
    // A failure goes unreported.
    EXPECT_THAT(ui.boxes, ::testing::IsEmpty());
}

TEST_F(PdfOptionsTest, DetailsOpensModallyAndSavesOnOk) {
    writeSetting("PDF File", "Yes", "1");
    writeSetting("PDF File", "Folder", "C:\\PDF");
    open();
    bool sameNameShown = false;
    // The details dialog is modal, so its handler is registered before the click. The handler
    // reads the same-name tick, picks the date name and presses OK.
    watcher.expect(L"PDF file name", [&](HWND details) {
        sameNameShown =
            ::SendMessageW(::GetDlgItem(details, IDC_PDF_SAME_NAME), BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessageW(::GetDlgItem(details, IDC_PDF_DATE_NAME), BM_CLICK, 0, 0);
        WindowWatcher::press(details, IDOK);
    });
    click(IDC_PDF_DETAILS);
    EXPECT_TRUE(sameNameShown);
    // The start gave the pairs "1","0","1","0"; OK saved the date name and kept Overwrite.
    EXPECT_EQ(setting("PDF File", "SameName.PDF"), "0");
    EXPECT_EQ(setting("PDF File", "yyyymmddmm.PDF"), "1");
    EXPECT_EQ(setting("PDF File", "Overwrite"), "1");
    EXPECT_EQ(setting("PDF File", "Seqnumber"), "0");
}

} // namespace
} // namespace window_tests
