// Playback failures: each step's failure shows its message, ends that printer's playback with every
// handle released and its document ended after the pages already played (aborted when there are
// none), and the next printer prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/playback.h"
#include "engine/tests/playback_fixture.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/profile.h"
#include "testing/temp_folder.h"

namespace {

using engine_testing::kPortraitA4;
using testing_support::PrintedDocument;

// How far Printer A's document got: no document at all, aborted with no pages or with one page,
// ended after one page, or ended with both pages.
enum class Reached { Nothing, Aborted, AbortedAfterOnePage, EndedAfterOnePage, Ended };

struct StepFailure {
    const char* function;
    // Counted among Printer A's calls only: 2 fails the second call of that function made for
    // Printer A, while Printer B's calls never fail.
    int occurrence; // of the calls concerning Printer A
    std::string message;
    bool pathFollows; // the message ends with the first page file's path
    Reached printerA;
    // Null means Printer A writes no log line at all, so only Printer B's line is expected.
    const char* logA; // Printer A's job log status; none when null
};

class StepFailures : public engine_testing::PlaybackFixture,
                     public ::testing::WithParamInterface<StepFailure> {};

// A two-page job goes to Printer A and then Printer B, with one call of Printer A made to fail.
// Exactly one error box appears, Printer A's document ends as the row says, and Printer B still
// prints both pages. Because B is the last target, it removes the page files.
TEST_P(StepFailures, StopOnlyThatPrinter) {
    const StepFailure& step = GetParam();
    writeJob({kPortraitA4, kPortraitA4});
    printing.fail(step.function, "Printer A", step.occurrence);
    switchLogOn();
    // A failed DeleteEnhMetaFile leaves that metafile counted as open by the fake printing, so
    // TearDown's metafile check is switched off for that row only.
    expectMetafilesClosed = std::string(step.function) != "DeleteEnhMetaFile";

    playOnTargets(targets({{1, "Printer A"}, {2, "Printer B"}}));

    ASSERT_EQ(ui.boxes.size(), 1u);
    const auto& box = ui.boxes[0];
    // The page path follows the message with no separator, as in "Failed in StartPage()" directly
    // followed by the path of job0001_0.emf.
    EXPECT_EQ(box.text, step.message + (step.pathFollows ? pageFile(0) : ""));
    EXPECT_EQ(box.caption, "Tandora.exe");
    EXPECT_EQ(box.style, UINT(MB_ICONERROR));
    EXPECT_EQ(box.language, 0x0011);

    const auto documentsA = printing.documentsOf("Printer A");
    switch (step.printerA) {
    case Reached::Nothing:
        EXPECT_TRUE(documentsA.empty());
        break;
    case Reached::Aborted:
    case Reached::AbortedAfterOnePage:
        ASSERT_EQ(documentsA.size(), 1u);
        EXPECT_EQ(documentsA[0].end, PrintedDocument::End::Aborted);
        EXPECT_EQ(documentsA[0].pages.size(), step.printerA == Reached::Aborted ? 0u : 1u);
        break;
    case Reached::EndedAfterOnePage:
        ASSERT_EQ(documentsA.size(), 1u);
        EXPECT_EQ(documentsA[0].end, PrintedDocument::End::Ended);
        EXPECT_EQ(documentsA[0].pages.size(), 1u);
        break;
    case Reached::Ended:
        ASSERT_EQ(documentsA.size(), 1u);
        EXPECT_EQ(documentsA[0].end, PrintedDocument::End::Ended);
        EXPECT_EQ(documentsA[0].pages.size(), 2u);
        break;
    }
    const auto documentsB = printing.documentsOf("Printer B");
    ASSERT_EQ(documentsB.size(), 1u);
    EXPECT_EQ(documentsB[0].end, PrintedDocument::End::Ended);
    EXPECT_EQ(documentsB[0].pages.size(), 2u);
    // No page file is left even when Printer A stopped early, because the last target, Printer B,
    // still deletes them.
    EXPECT_EQ(pageFilesLeft(), 0);

    // The log lines come in target order: Printer A's line only when its row gives a status, then
    // Printer B's "OK".
    std::vector<std::string> expectedLog;
    if (step.logA != nullptr) {
        expectedLog.push_back(logLine("Printer A", step.logA));
    }
    expectedLog.push_back(logLine("Printer B", "OK"));
    EXPECT_EQ(logLines(), expectedLog);
}

// The function name followed by its occurrence, such as "DocumentPropertiesA3", keeps each row's
// test name distinct.
std::string stepName(const ::testing::TestParamInfo<StepFailure>& info) {
    return std::string(info.param.function) + std::to_string(info.param.occurrence);
}

// Failures up to StartDoc leave no document for Printer A. The GetPrinter and DeviceCapabilities
// rows show their message, yet Printer A still prints both pages and logs "OK". Later failures
// leave a document that is aborted or ended, depending on whether a page was already played.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, StepFailures,
    ::testing::Values(
        StepFailure{"OpenPrinterA", 1, "Can not open printer: Printer A.(1)", false, Reached::Nothing,
                    nullptr},
        StepFailure{"DocumentPropertiesA", 1, "DocumentProperties() failed.", false, Reached::Nothing,
                    nullptr},
        StepFailure{"DocumentPropertiesA", 2, "DocumentProperties() failed.", false, Reached::Nothing,
                    nullptr},
        StepFailure{"GetPrinterA", 1, "GetPrinter() failed.", false, Reached::Ended, "OK"},
        StepFailure{"GetPrinterA", 2, "GetPrinter() failed.", false, Reached::Ended, "OK"},
        StepFailure{"DeviceCapabilitiesA", 1, "DeviceCapabilities() failed.", false, Reached::Ended, "OK"},
        StepFailure{"DeviceCapabilitiesA", 3, "DeviceCapabilities() failed.", false, Reached::Ended, "OK"},
        StepFailure{"DeviceCapabilitiesA", 4, "DeviceCapabilities() failed.", false, Reached::Ended, "OK"},
        StepFailure{"CreateDCA", 1, "Failed CreateDC(). \nDEVMODE may be incorrect.", false, Reached::Nothing,
                    nullptr},
        StepFailure{"StartDocA", 1, "Failed in StartDoc().", false, Reached::Nothing, nullptr},
        StepFailure{"OpenPrinterA", 2, "Can not open printer : Printer A (2)", false, Reached::Aborted,
                    nullptr},
        StepFailure{"DocumentPropertiesA", 3, "Failed in DocumentProperties()", false, Reached::Aborted,
                    nullptr},
        StepFailure{"DocumentPropertiesA", 4, "Failed in DocumentProperties()", false, Reached::Aborted,
                    nullptr},
        StepFailure{"GetEnhMetaFileA", 1, "Failed in GetEnhMetaFile()", true, Reached::Aborted, nullptr},
        StepFailure{"GetEnhMetaFileHeader", 1, "Failed in GetEnhMetaFileHeader()", false, Reached::Aborted,
                    nullptr},
        StepFailure{"ResetDCA", 1, "Failed in ResetDC()", false, Reached::Aborted, nullptr},
        StepFailure{"ResetDCA", 2, "Failed in ResetDC()", false, Reached::EndedAfterOnePage, nullptr},
        StepFailure{"StartPage", 1, "Failed in StartPage()", true, Reached::Aborted, nullptr},
        StepFailure{"EndPage", 1, "Failed in EndPage()", true, Reached::AbortedAfterOnePage, "NG"},
        StepFailure{"DeleteEnhMetaFile", 1, "Failed in DeleteEnhMetaFile()", true, Reached::EndedAfterOnePage,
                    "NG"}),
    stepName);

class PlaybackFailures : public engine_testing::PlaybackFixture {};

// Without the application data folder, each printer shows two messages and its document is
// aborted. The clean-up afterwards adds its own two messages.
TEST_F(PlaybackFailures, WithoutTheApplicationDataFolderNoPrinterPrints) {
    writeJob({kPortraitA4});
    shell.folders.erase(CSIDL_APPDATA);

    playOnTargets(targets({{1, "Printer A"}, {2, "Printer B"}}));

    EXPECT_EQ(ui.texts(), (std::vector<std::string>{
                              "Can not get %AppData% path", "Can not get %AppData% path.",
                              "Can not get %AppData% path", "Can not get %AppData% path.",
                              // the recount of the leftover clean-up finds no settings file either
                              "Getting Application data path failed.", "Can not ger AppIni file path."}));
    for (const auto& document : printing.documents) {
        EXPECT_EQ(document.end, PrintedDocument::End::Aborted);
    }
    // Both printers started a document, one each, so a StartDoc took place before the failure.
    EXPECT_EQ(printing.documents.size(), 2u);
    // The single page file stays, because no printer reached the point where the last target
    // deletes it.
    EXPECT_EQ(pageFilesLeft(), 1);
}

// A count one beyond the entries, and a count no job has: neither may cost more than the entries.
class MissingPageEntry : public engine_testing::PlaybackFixture, public ::testing::WithParamInterface<int> {};

// The job's Count is rewritten to 3, or to the largest int, while only File0 and File1 exist. Each
// printer shows the missing-entry message once, yet ends its document with the two pages it found.
TEST_P(MissingPageEntry, StopsEachPrinterAfterThePagesBeforeIt) {
    writeJob({kPortraitA4, kPortraitA4});
    // pageCount follows the rewritten Count, so playOnTargets hands the inflated count to the
    // engine.
    pageCount = GetParam();
    ASSERT_TRUE(settings::writeString(jobFile(), "EMF", "Count", std::to_string(pageCount)));

    playOnTargets(targets({{1, "Printer A"}, {2, "Printer B"}}));

    const std::string missing = "Cannot get EMF file name from " + jobFile() + " file.";
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{missing, missing}));
    for (const char* printer : {"Printer A", "Printer B"}) {
        const auto documents = printing.documentsOf(printer);
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_EQ(documents[0].pages.size(), 2u);
        // The two pages come out: on the last printer their files are gone.
        EXPECT_EQ(documents[0].end, PrintedDocument::End::Ended);
    }
    // The two files are checked by name: pageFilesLeft would loop pageCount times, that is
    // 2147483647 times for the large case.
    EXPECT_FALSE(testing_support::fileExists(pageFile(0)));
    EXPECT_FALSE(testing_support::fileExists(pageFile(1)));
}

INSTANTIATE_TEST_SUITE_P(Counts, MissingPageEntry, ::testing::Values(3, 2147483647));

// The handle shares reading only, not deletion, so deleting page 0's file fails while the handle
// is open.
TEST_F(PlaybackFailures, APageFileThatCannotBeDeletedStopsTheLastPrinterThere) {
    writeJob({kPortraitA4, kPortraitA4});
    // A viewer holds the first page without letting it be deleted.
    platform::ScopedFile held(::CreateFileA(pageFile(0).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);

    // remaining 0 makes Printer A the last printer, the one that deletes the page files.
    playOn("Printer A", 0, 0);

    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Failed to delete EMF file" + pageFile(0)});
    const auto document = printing.documentsOf("Printer A").at(0);
    // Playback stops after page 0's delete fails: one page played, the document still ended, and
    // page 1's file left in place.
    EXPECT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.end, PrintedDocument::End::Ended);
    EXPECT_TRUE(testing_support::fileExists(pageFile(1)));
}

// A failed EndDoc shows a plain MessageBoxA with MB_OK. This differs from the step failures, which
// show MB_ICONERROR with a language.
TEST_F(PlaybackFailures, AFailedEndDocIsReportedAndTheDocumentNotLeftOpen) {
    writeJob({kPortraitA4});
    printing.fail("EndDoc", "Printer A");
    switchLogOn();

    playOnTargets(targets({{1, "Printer A"}, {2, "Printer B"}}));

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, testing_support::RecordedMessageBox::Kind::MessageBoxA);
    EXPECT_EQ(ui.boxes[0].text, "Failed in EndDoc()");
    EXPECT_EQ(ui.boxes[0].caption, "Tandora.exe");
    EXPECT_EQ(ui.boxes[0].style, UINT(MB_OK));
    // After the failed EndDoc the document is aborted, so TearDown finds no open document, and
    // Printer B still prints normally.
    EXPECT_EQ(printing.documentsOf("Printer A").at(0).end, PrintedDocument::End::Aborted);
    EXPECT_EQ(printing.documentsOf("Printer B").at(0).end, PrintedDocument::End::Ended);
    // The spooler did not take the document: no printed copy to log as done.
    EXPECT_EQ(logLines(), (std::vector<std::string>{logLine("Printer A", "NG"), logLine("Printer B", "OK")}));
}

// With the Japanese language, each printer's failure gives its Japanese message in code page 932,
// in target order. The "(1)" in Printer A's message comes from the message's argument.
TEST_F(PlaybackFailures, JapaneseMessagesGoOutInCodePage932WithTheirArgument) {
    context.language = platform::Language::Japanese;
    writeJob({kPortraitA4});
    printing.fail("OpenPrinterA", "Printer A", 1);
    printing.fail("CreateDCA", "Printer B", 1);

    playOnTargets(targets({{1, "Printer A"}, {2, "Printer B"}}));

    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{
                  platform::ansi("プリンタ: Printer A をオープンできません(1)"),
                  platform::ansi("CreateDC に失敗しました。\nDEVMODEが正しくない可能性があります。")}));
}

} // namespace
