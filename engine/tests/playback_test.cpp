// Playback on in-memory printers: dispatch in slot order, per-page device modes, the page's place on
// the sheet, saved properties and the paper check.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/playback.h"
#include "engine/tests/playback_fixture.h"
#include "platform/scoped.h"
#include "testing/temp_folder.h"

namespace {

using engine_testing::kLandscapeA4;
using engine_testing::kPortraitA4;
using engine_testing::resetMode;
using testing_support::PrintedDocument;

class Dispatch : public engine_testing::PlaybackFixture {};

// onCall records, at each printer's StartDocA, how many page files exist. A count of 3 for every
// printer shows that no earlier printer deleted them, and only the count at the end drops to 0.
TEST_F(Dispatch, EveryTargetPrintsAllPagesAndOnlyTheLastDeletesThePageFiles) {
    writeJob({kPortraitA4, kPortraitA4, kPortraitA4});
    switchLogOn();
    std::map<std::string, int> pageFilesAtStart;
    printing.onCall = [&](const testing_support::PrintCall& call) {
        if (call.function == "StartDocA") {
            pageFilesAtStart[call.printer] = pageFilesLeft();
        }
    };

    // Slots 2, 5 and 9 leave gaps, and the documents still come out in slot order, A, B and then
    // C.
    playOnTargets(targets({{2, "Printer A"}, {5, "Printer B"}, {9, "Printer C"}}));

    EXPECT_TRUE(ui.boxes.empty());
    std::vector<std::string> order;
    for (const auto& document : printing.documents) {
        order.push_back(document.printer);
        EXPECT_EQ(document.end, PrintedDocument::End::Ended);
        EXPECT_EQ(document.name, "Quarterly report.docx");
        ASSERT_EQ(document.pages.size(), 3u);
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(document.pages[size_t(page)].metafile, pageFile(page));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Printer A", "Printer B", "Printer C"}));
    EXPECT_EQ(pageFilesAtStart,
              (std::map<std::string, int>{{"Printer A", 3}, {"Printer B", 3}, {"Printer C", 3}}));
    EXPECT_EQ(pageFilesLeft(), 0);
    EXPECT_EQ(logLines(), (std::vector<std::string>{logLine("Printer A", "OK"), logLine("Printer B", "OK"),
                                                    logLine("Printer C", "OK")}));
}

// Slot 1 holds 2 and targetCount says 3 though only two slots are set. Printer B in slot 4 still
// prints and, as the last enabled slot, deletes the page files.
TEST_F(Dispatch, TheLastTargetDeletesThePageFilesWhateverTheAvailableValues) {
    writeJob({kPortraitA4, kPortraitA4});
    auto printers = targets({{1, "Printer A"}, {4, "Printer B"}});
    printers.available[0] = 2; // hand-edited: any value but 0 enables the slot
    printers.targetCount = 3;

    playOnTargets(printers);

    EXPECT_EQ(printing.documentsOf("Printer B").size(), 1u);
    EXPECT_EQ(pageFilesLeft(), 0);
}

// With remaining 1, Printer A prints both pages but leaves both files for a later printer.
TEST_F(Dispatch, APrinterThatIsNotLastKeepsThePageFiles) {
    writeJob({kPortraitA4, kPortraitA4});
    playOn("Printer A", 0, 1);
    EXPECT_EQ(printing.documentsOf("Printer A").at(0).pages.size(), 2u);
    EXPECT_EQ(pageFilesLeft(), 2);
}

class Pages : public engine_testing::PlaybackFixture {};

// Frames of landscape, portrait and landscape. Every page is preceded by its own ResetDCA, whose
// device mode takes the page's orientation.
TEST_F(Pages, EachPageResetsTheDeviceContextToItsOwnOrientation) {
    writeJob({kLandscapeA4, kPortraitA4, kLandscapeA4});
    playOn("Printer A", 0, 0);

    std::vector<std::string> sequence;
    for (const auto& call : printing.calls) {
        if (call.function == "ResetDCA" || call.function == "StartPage" || call.function == "EndPage") {
            sequence.push_back(call.function);
        }
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"ResetDCA", "StartPage", "EndPage", "ResetDCA", "StartPage",
                                                  "EndPage", "ResetDCA", "StartPage", "EndPage"}));
    const auto resets = printing.callsOf("ResetDCA", "Printer A");
    ASSERT_EQ(resets.size(), 3u);
    EXPECT_EQ(resetMode(resets[0]).dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(resetMode(resets[1]).dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(resetMode(resets[2]).dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(Pages, TheDestinationIsMeasuredWithTheResetDevice) {
    // 300 dpi A4: portrait 2480 x 3508 pixels on 210 x 297 mm; a landscape DC turns both round, so the
    // landscape sheet is 29 700 x 3508 / 29 700 = 3508 wide. Measured before the reset it would come out
    // as 29 700 x 2480 / 21 000 = 3507.4.
    writeJob({kLandscapeA4, {1000, 2000, 11000, 12000}});
    playOn("Printer A", 0, 0);

    const auto pages = printing.documentsOf("Printer A").at(0).pages;
    ASSERT_EQ(pages.size(), 2u);
    // The landscape page fills the turned sheet: 3508 wide and 2480 high.
    EXPECT_EQ(pages[0].bounds.right, 3508);
    EXPECT_EQ(pages[0].bounds.bottom, 2480);
    // 1000 x 2480 / 21 000 = 118.1; 2000 x 3508 / 29 700 = 236.2; 11 000 x 2480 / 21 000 = 1299.05;
    // 12 000 x 3508 / 29 700 = 1417.4.
    EXPECT_EQ(pages[1].bounds.left, 118);
    EXPECT_EQ(pages[1].bounds.top, 236);
    EXPECT_EQ(pages[1].bounds.right, 1299);
    EXPECT_EQ(pages[1].bounds.bottom, 1417);
}

// Printer B gets caps with margins, while Printer A has none. Printer A plays first with remaining
// 1, so the page files are still there for Printer B.
TEST_F(Pages, APageLargerThanThePrintableAreaIsPlacedFromTheSheetCorner) {
    printing.printer("Printer B")->caps = testing_support::a4Caps(true);
    const RECTL small{1000, 1000, 11000, 11000};
    writeJob({kPortraitA4, small, small, kLandscapeA4});

    // Without margins every whole sheet fits: the origin is never touched.
    playOn("Printer A", 0, 1);
    EXPECT_TRUE(printing.callsOf("SetViewportOrgEx", "Printer A").empty());

    // Printable 2330 x 3208 on 204 x 271 mm: the whole sheet (2398 x 3844) does not fit and goes to
    // (-75, -150); the small page after it must not stay shifted; the landscape sheet turns the offsets.
    playOn("Printer B", 1, 0);
    const auto pages = printing.documentsOf("Printer B").at(0).pages;
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].viewportOrigin.x, -75);
    EXPECT_EQ(pages[0].viewportOrigin.y, -150);
    EXPECT_EQ(pages[1].viewportOrigin.x, 0);
    EXPECT_EQ(pages[1].viewportOrigin.y, 0);
    EXPECT_EQ(pages[2].viewportOrigin.x, 0);
    EXPECT_EQ(pages[3].viewportOrigin.x, -150);
    EXPECT_EQ(pages[3].viewportOrigin.y, -75);
    // Only three of the four pages set the origin.
    EXPECT_EQ(printing.callsOf("SetViewportOrgEx", "Printer B").size(), 3u);
}

// Saved device modes live in _Prop files numbered by the 0-based slot index, while setProp takes
// the 1-based slot: prop3 switches on _Prop2.
class SavedProperties : public engine_testing::PlaybackFixture {
protected:
    std::string savedFile(int slotIndex) const {
        return settingsFolder() + "\\_Prop" + std::to_string(slotIndex);
    }
    void writeSaved(int slotIndex, const std::vector<BYTE>& bytes) {
        testing_support::writeFile(savedFile(slotIndex), std::string(bytes.begin(), bytes.end()));
    }
    // The paper name is longer than the DEVMODEA form-name field, to show how it is cut.
    void writeJobWithPaper() {
        writeJob({kPortraitA4});
        setJobValue("PaperSize", "13");
        setJobValue("PaperSizeName", "B5 (JIS) with a name longer than the field");
        setJobValue("PaperWidth", "1820");
        setJobValue("PaperLength", "2570");
        setJobValue("Copies", "2");
    }
    // The form-name field holds 32 bytes, so the name keeps its first 31 characters plus the
    // terminator.
    static void expectJobPaper(const DEVMODEA& mode) {
        EXPECT_EQ(mode.dmPaperSize, 13);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mode.dmFormName)),
                  "B5 (JIS) with a name longer tha");
        EXPECT_EQ(mode.dmPaperWidth, 1820);
        EXPECT_EQ(mode.dmPaperLength, 2570);
    }
};

// The saved mode for Printer C asks for Letter, 3 copies and 16 private bytes, each filled with
// its own index so any change would show. The job's paper replaces Letter, but the saved 3 copies
// stay. Printer A has no saved mode and takes the job's 2 copies.
TEST_F(SavedProperties, ASavedDeviceModeIsUsedWithTheJobsPaperAndItsOwnCopies) {
    writeJobWithPaper();
    std::vector<BYTE> saved =
        testing_support::makeDevMode("Printer C", DMPAPER_LETTER, DMORIENT_PORTRAIT, 3, 16);
    for (size_t i = sizeof(DEVMODEA); i < saved.size(); ++i) {
        saved[i] = BYTE(i); // the driver's private part, which must arrive untouched
    }
    writeSaved(2, saved);
    setProp(3, 1);

    playOnTargets(targets({{1, "Printer A"}, {3, "Printer C"}}));

    EXPECT_TRUE(ui.boxes.empty());
    const auto withSaved = printing.callsOf("ResetDCA", "Printer C").at(0);
    // The whole saved mode, public and private part, reaches ResetDCA at its full size.
    ASSERT_EQ(withSaved.devMode.size(), saved.size());
    EXPECT_TRUE(std::equal(saved.begin() + sizeof(DEVMODEA), saved.end(),
                           withSaved.devMode.begin() + sizeof(DEVMODEA)));
    expectJobPaper(resetMode(withSaved));
    EXPECT_EQ(resetMode(withSaved).dmCopies, 3);

    const auto withDefaults = printing.callsOf("ResetDCA", "Printer A").at(0);
    expectJobPaper(resetMode(withDefaults));
    EXPECT_EQ(resetMode(withDefaults).dmCopies, 2);
    // The file itself is never changed.
    EXPECT_EQ(testing_support::readFile(savedFile(2)), std::string(saved.begin(), saved.end()));
}

// prop1 is on, but no _Prop0 file exists: the printer's A3 defaults take the job's paper, and the
// job's 2 copies replace the defaults' 5.
TEST_F(SavedProperties, WithoutTheFileThePrinterDefaultsAndTheJobsCopiesAreUsed) {
    writeJobWithPaper();
    setProp(1, 1);
    printing.printer("Printer A")->defaultDevMode =
        testing_support::makeDevMode("Printer A", DMPAPER_A3, DMORIENT_PORTRAIT, 5);

    playOn("Printer A", 0, 0);

    EXPECT_TRUE(ui.boxes.empty());
    const DEVMODEA mode = resetMode(printing.callsOf("ResetDCA", "Printer A").at(0));
    expectJobPaper(mode);
    EXPECT_EQ(mode.dmCopies, 2);
    // The defaults are fetched once for the paper check and once more for the pages.
    EXPECT_EQ(printing.callsOf("OpenPrinterA", "Printer A").size(), 2u);
}

// The file is opened with no sharing, so the engine cannot read it. The first defaults are kept
// with their 5 copies, and OpenPrinterA is called only once.
TEST_F(SavedProperties, AFileThatCannotBeOpenedKeepsTheFirstDefaultsWithoutTheJobsCopies) {
    writeJobWithPaper();
    setProp(1, 1);
    writeSaved(0, testing_support::makeDevMode("Printer A", DMPAPER_LETTER, DMORIENT_PORTRAIT, 7));
    printing.printer("Printer A")->defaultDevMode =
        testing_support::makeDevMode("Printer A", DMPAPER_A3, DMORIENT_PORTRAIT, 5);
    // Another program holds the file without sharing it.
    platform::ScopedFile locked(::CreateFileA(savedFile(0).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(locked);

    playOn("Printer A", 0, 0);

    EXPECT_TRUE(ui.boxes.empty());
    const DEVMODEA mode = resetMode(printing.callsOf("ResetDCA", "Printer A").at(0));
    expectJobPaper(mode);
    EXPECT_EQ(mode.dmCopies, 5);
    EXPECT_EQ(printing.callsOf("OpenPrinterA", "Printer A").size(), 1u);
}

// Three contents that cannot hold a device mode: empty, one byte short of DEVMODEA, and a full
// DEVMODEA that announces 8 private bytes it lacks. Each shows the message once, aborts Printer
// A's document before any page, and lets Printer B print.
TEST_F(SavedProperties, AFileThatCannotHoldADeviceModeSkipsThePrinterWithAMessage) {
    std::vector<BYTE> truncated =
        testing_support::makeDevMode("Printer A", DMPAPER_A4, DMORIENT_PORTRAIT, 1, 8);
    truncated.resize(sizeof(DEVMODEA)); // announces 8 private bytes that are not there
    const std::vector<std::vector<BYTE>> broken{{}, std::vector<BYTE>(sizeof(DEVMODEA) - 1, 0), truncated};
    for (const auto& content : broken) {
        SCOPED_TRACE(content.size());
        // Earlier documents and boxes are cleared, and the job is written again, because the
        // previous round's last printer deleted its page file.
        printing.documents.clear();
        ui.boxes.clear();
        writeJob({kPortraitA4});
        setProp(1, 1);
        writeSaved(0, content);

        playOnTargets(targets({{1, "Printer A"}, {2, "Printer B"}}));

        EXPECT_EQ(ui.texts(), std::vector<std::string>{"Failed in reading DEVMODE."});
        ASSERT_EQ(printing.documentsOf("Printer A").size(), 1u);
        EXPECT_EQ(printing.documentsOf("Printer A")[0].end, PrintedDocument::End::Aborted);
        EXPECT_TRUE(printing.documentsOf("Printer A")[0].pages.empty());
        EXPECT_EQ(printing.documentsOf("Printer B").at(0).end, PrintedDocument::End::Ended);
    }
}

class PaperCheck : public engine_testing::PlaybackFixture {};

// The printer's details are read at level 5. Paper names are asked for twice, then the paper
// codes, then the paper sizes.
TEST_F(PaperCheck, ReadsTheNamesCodesAndSizesOfThePrintersPapers) {
    auto& printer = *printing.printer("Printer A");
    printer.port = "USB001";
    printer.papers = {{DMPAPER_A4, "A4", {2100, 2970}}, {DMPAPER_LETTER, "Letter", {2159, 2794}}};
    writeJob({kPortraitA4});
    playOn("Printer A", 0, 0);

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(printing.callsOf("GetPrinterA", "Printer A").at(0).number, 5u);
    std::vector<DWORD> capabilities;
    for (const auto& call : printing.callsOf("DeviceCapabilitiesA", "Printer A")) {
        capabilities.push_back(call.number);
    }
    EXPECT_EQ(capabilities, (std::vector<DWORD>{DC_PAPERNAMES, DC_PAPERNAMES, DC_PAPERS, DC_PAPERSIZE}));
}

// When the printer reports no papers, only the first DeviceCapabilities call is made, no message
// appears, and the document still ends normally.
TEST_F(PaperCheck, APrinterWithoutPapersIsNoError) {
    printing.printer("Printer A")->papers.clear();
    writeJob({kPortraitA4});
    playOn("Printer A", 0, 0);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(printing.callsOf("DeviceCapabilitiesA", "Printer A").size(), 1u);
    EXPECT_EQ(printing.documentsOf("Printer A").at(0).end, PrintedDocument::End::Ended);
}

} // namespace
