// PDF delivery on real files: discarding, numbering, replacing, the log line and the timed notice.
#include <gtest/gtest.h>

#include "engine/pdf_delivery.h"
#include "engine/pdf_numbering.h"
#include "engine_fixture.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/settings_keys.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace {

using testing_support::fileExists;
using testing_support::makeLocalTime;
using testing_support::readFile;
using testing_support::RecordedMessageBox;
using testing_support::writeFile;
namespace section = settings::section;
namespace key = settings::key;

// Marks the new job's PDF, so that it can be told apart from the files already in the folder.
constexpr char kNewPdf[] = "%PDF-1.4 the new job";

class PdfDeliveryTest : public engine_test::EngineFixture {
protected:
    // Each test starts with a spool folder holding a job description file and its PDF, and a fixed
    // clock. PDF output is on with the same-name rule, numbering instead of replacing, and logging
    // on.
    PdfDeliveryTest() {
        testing_support::createFolders(spool);
        testing_support::createFolders(pdfFolder);
        writeFile(jobFile, "[Document]\r\nName=report.docx\r\n");
        writeFile(spoolPdf, kNewPdf);
        system.clock = makeLocalTime(2024, 9, 13, 4, 39, 2);
        setSetting(section::kPdfFile, key::kPdfYes, "1");
        setSetting(section::kPdfFile, key::kFolder, pdfFolder);
        setSetting(section::kPdfFile, key::kSameName, "1");
        setSetting(section::kPdfFile, key::kOverwrite, "0");
        switchLog(true);
    }

    void deliver(const std::string& documentName = "report.docx") {
        // The 3 passed here reappears as the third field of each log line.
        engine::DeliverPdf(context, documentName, 3, jobFile, settingsFile());
    }
    // A log line holds the fixed clock's timestamp, the quoted destination, the PDF label, the 3
    // and the status.
    [[nodiscard]] std::string pdfLogLine(const std::string& destination, const char* status) const {
        return "2024/09/13 04:39:02 \"" + destination + "\", \"" + platform::ansi("PDFファイル") +
               "\", 3, \"" + status + "\"";
    }

    const std::string spool = root / "Tandora\\Output";
    const std::string jobFile = spool + "\\TND0001.ini";
    const std::string spoolPdf = spool + "\\TND0001.pdf";
    const std::string pdfFolder = root / "My PDF";
};

// report.pdf and report(1).pdf exist, so the first pass lands at report(2).pdf. The second pass
// finds (2) taken and lands at report(3).pdf, giving two log lines in all.
TEST_F(PdfDeliveryTest, NumberingTakesTheFirstFreeNumberAndLogsIt) {
    writeFile(pdfFolder + "\\report.pdf", "first");
    writeFile(pdfFolder + "\\report(1).pdf", "second");
    for (const bool interactive : {false, true}) {
        SCOPED_TRACE(interactive ? "interactive" : "not interactive");
        writeFile(spoolPdf, kNewPdf);
        setSetting(section::kInteractiveMode, key::kEnable, interactive ? "1" : "0");
        // Boxes are cleared per pass, so the box count concerns only this delivery.
        ui.boxes.clear();
        deliver();

        const std::string arrived = pdfFolder + (interactive ? "\\report(3).pdf" : "\\report(2).pdf");
        EXPECT_EQ(readFile(arrived), kNewPdf);
        EXPECT_FALSE(fileExists(spoolPdf));
        EXPECT_EQ(readFile(pdfFolder + "\\report.pdf"), "first");
        EXPECT_EQ(readFile(pdfFolder + "\\report(1).pdf"), "second");
        // Only the interactive pass adds a notice, a MessageBoxTimeoutA of 3000 ms.
        EXPECT_EQ(logLines("20240913").back(), pdfLogLine(arrived, "OK"));
        if (!interactive) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        const RecordedMessageBox& notice = ui.boxes[0];
        EXPECT_EQ(notice.kind, RecordedMessageBox::Kind::MessageBoxTimeoutA);
        EXPECT_EQ(notice.text,
                  platform::ansi("PDFファイル : ") + arrived + platform::ansi(" が作成されました。"));
        EXPECT_EQ(notice.caption, platform::ansi("タンドラ３"));
        EXPECT_EQ(notice.owner, nullptr);
        EXPECT_EQ(notice.style, 0u);
        EXPECT_EQ(notice.language, 0);
        EXPECT_EQ(notice.timeout, 3000u);
    }
    EXPECT_EQ(logLines("20240913").size(), 2u);
}

// Replacing writes over report.pdf in place. No log file is created and there is no notice, even
// in interactive mode.
TEST_F(PdfDeliveryTest, ReplacingOverwritesWithoutLogLineOrNotice) {
    writeFile(pdfFolder + "\\report.pdf", "old");
    setSetting(section::kPdfFile, key::kOverwrite, "1");
    setSetting(section::kInteractiveMode, key::kEnable, "1");
    deliver();
    EXPECT_EQ(readFile(pdfFolder + "\\report.pdf"), kNewPdf);
    EXPECT_FALSE(fileExists(pdfFolder + "\\report(1).pdf"));
    EXPECT_FALSE(fileExists(spoolPdf));
    EXPECT_FALSE(fileExists(logFile("20240913")));
    EXPECT_TRUE(ui.boxes.empty());
}

// A missing source goes different ways. Numbering logs NG for the first candidate and shows
// nothing. Replacing shows the system's file-not-found text and adds no log line.
TEST_F(PdfDeliveryTest, MissingSourceIsLoggedUnderNumberingAndShownUnderReplacing) {
    ASSERT_TRUE(DeleteFileA(spoolPdf.c_str()));
    setSetting(section::kInteractiveMode, key::kEnable, "1");
    deliver();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(logLines("20240913"), std::vector<std::string>{pdfLogLine(pdfFolder + "\\report.pdf", "NG")});

    setSetting(section::kPdfFile, key::kOverwrite, "1");
    deliver();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, RecordedMessageBox::Kind::MessageBoxA);
    EXPECT_EQ(ui.boxes[0].text, platform::systemErrorText(system, ERROR_FILE_NOT_FOUND, 0));
    EXPECT_FALSE(ui.boxes[0].text.empty());
    EXPECT_EQ(ui.boxes[0].caption, platform::ansi("タンドラ３"));
    EXPECT_EQ(ui.boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(logLines("20240913").size(), 1u);
    EXPECT_EQ(testing_support::pdfFiles(pdfFolder).size(), 0u);
}

// With PDF output off, the spool PDF is deleted and not even the log folder is created.
TEST_F(PdfDeliveryTest, PdfSwitchOffDeletesTheSpoolPdfAndLogsNothing) {
    setSetting(section::kPdfFile, key::kPdfYes, "0");
    deliver();
    EXPECT_FALSE(fileExists(spoolPdf));
    EXPECT_TRUE(testing_support::pdfFiles(pdfFolder).empty());
    EXPECT_FALSE(fileExists(logFolder()));
    EXPECT_TRUE(ui.boxes.empty());
    // A job that made no PDF is no error either.
    deliver();
    EXPECT_TRUE(ui.boxes.empty());
}

// With the same-name rule off, the name comes from the clock. Two jobs in the same second give the
// plain name and then the name with (1).
TEST_F(PdfDeliveryTest, DateTimeRuleNumbersTwoJobsOfTheSameSecond) {
    setSetting(section::kPdfFile, key::kSameName, "0");
    deliver();
    writeFile(spoolPdf, "%PDF-1.4 the second job");
    deliver();
    EXPECT_EQ(readFile(pdfFolder + "\\20240913043902.pdf"), kNewPdf);
    EXPECT_EQ(readFile(pdfFolder + "\\20240913043902(1).pdf"), "%PDF-1.4 the second job");
    EXPECT_EQ(logLines("20240913"),
              (std::vector<std::string>{pdfLogLine(pdfFolder + "\\20240913043902.pdf", "OK"),
                                        pdfLogLine(pdfFolder + "\\20240913043902(1).pdf", "OK")}));
}

// The directory parts of the document name are dropped, so only stolen.pdf in the PDF folder
// results, and nothing appears in outside or in root.
TEST_F(PdfDeliveryTest, DocumentNameCannotPlaceTheFileOutsideThePdfFolder) {
    const std::string outside = root / "outside";
    testing_support::createFolders(outside);
    deliver("..\\outside\\" + std::string("stolen.docx"));
    EXPECT_EQ(readFile(pdfFolder + "\\stolen.pdf"), kNewPdf);
    EXPECT_TRUE(testing_support::pdfFiles(outside).empty());
    EXPECT_TRUE(testing_support::pdfFiles(root.path()).empty());
}

TEST_F(PdfDeliveryTest, EmptyFolderIsReportedAndTheRootOfTheDriveTried) {
    // Without a source nothing is moved, so the root of the drive stays untouched.
    ASSERT_TRUE(DeleteFileA(spoolPdf.c_str()));
    // Joining the empty folder with the name gives the bare "\report.pdf" that is logged as NG.
    setSetting(section::kPdfFile, key::kFolder, "");
    deliver();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, platform::ansi("PDFファイルの保存先フォルダーを取得できません。"));
    EXPECT_EQ(ui.boxes[0].caption, platform::ansi("タンドラ３"));
    EXPECT_EQ(ui.boxes[0].style, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ui.boxes[0].language, 0x0011);
    EXPECT_EQ(logLines("20240913"), std::vector<std::string>{pdfLogLine("\\report.pdf", "NG")});
}

// A missing folder ends the numbering at once. The spool PDF stays, NG is logged, and the system's
// path-not-found text is shown.
TEST_F(PdfDeliveryTest, MissingDestinationFolderEndsNumberingKeepsTheSpoolPdfAndSaysWhy) {
    setSetting(section::kPdfFile, key::kFolder, root / "gone");
    deliver();
    EXPECT_TRUE(fileExists(spoolPdf));
    EXPECT_EQ(logLines("20240913"), std::vector<std::string>{pdfLogLine(root / "gone\\report.pdf", "NG")});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, RecordedMessageBox::Kind::MessageBoxA);
    EXPECT_EQ(ui.boxes[0].text, platform::systemErrorText(system, ERROR_PATH_NOT_FOUND, 0));
    EXPECT_EQ(ui.boxes[0].caption, platform::ansi("タンドラ３"));
    EXPECT_EQ(ui.boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(PdfDeliveryTest, ASpoolPdfHeldOpenStaysAndTheUserIsTold) {
    // While the spool PDF is held open the move fails with a sharing violation, so nothing reaches
    // the PDF folder.
    const auto held = testing_support::holdOpen(spoolPdf);
    ASSERT_TRUE(held);
    deliver();
    EXPECT_TRUE(fileExists(spoolPdf));
    EXPECT_TRUE(testing_support::pdfFiles(pdfFolder).empty());
    EXPECT_EQ(logLines("20240913"), std::vector<std::string>{pdfLogLine(pdfFolder + "\\report.pdf", "NG")});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, platform::systemErrorText(system, ERROR_SHARING_VIOLATION, 0));
}

TEST_F(PdfDeliveryTest, APdfThatCannotReplaceOneOpenInAViewerArrivesNumbered) {
    writeFile(pdfFolder + "\\report.pdf", "old, open in a viewer");
    setSetting(section::kPdfFile, key::kOverwrite, "1");
    DWORD error = ERROR_SUCCESS;
    {
        const auto viewer = testing_support::holdOpen(pdfFolder + "\\report.pdf");
        ASSERT_TRUE(viewer);
        // What the system answers to the replacing move while the viewer holds the old file.
        ASSERT_FALSE(
            ::MoveFileExA(spoolPdf.c_str(), (pdfFolder + "\\report.pdf").c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH));
        error = ::GetLastError();
        // Delivered inside the block, so the viewer still holds the old file during the delivery.
        deliver();
    }
    // Replacing failed and the delivery fell back to numbering. The old file is untouched, the new
    // one is report(1).pdf, and it is logged OK under that name.
    EXPECT_EQ(readFile(pdfFolder + "\\report.pdf"), "old, open in a viewer");
    EXPECT_EQ(readFile(pdfFolder + "\\report(1).pdf"), kNewPdf);
    EXPECT_FALSE(fileExists(spoolPdf));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, platform::systemErrorText(system, error, 0));
    EXPECT_EQ(logLines("20240913"),
              std::vector<std::string>{pdfLogLine(pdfFolder + "\\report(1).pdf", "OK")});
}

TEST_F(PdfDeliveryTest, LogFailureDoesNotStopTheDelivery) {
    // The common application data folder points at a path that does not exist, so the log folder
    // cannot be created. The first box reports this, and the delivery and its notice follow
    // regardless.
    shell.folders[CSIDL_COMMON_APPDATA] = root / "no such\\folder";
    setSetting(section::kInteractiveMode, key::kEnable, "1");
    deliver();
    EXPECT_EQ(readFile(pdfFolder + "\\report.pdf"), kNewPdf);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, platform::ansi("Tandora フォルダーを作成できません。"));
    EXPECT_EQ(ui.boxes[1].kind, RecordedMessageBox::Kind::MessageBoxTimeoutA);
}

TEST_F(PdfDeliveryTest, NumberingEndsWhenEveryCandidateIsTaken) {
    // Folders named like the candidates answer "exists" just like files.
    testing_support::createFolders(pdfFolder + "\\report.pdf");
    for (const char* taken : {"report(1).pdf", "report(2).pdf", "report(3).pdf"}) {
        testing_support::createFolders(pdfFolder + "\\" + taken);
    }
    // With a limit of 3, candidates up to report(3).pdf are tried. Every one is taken, so the
    // result is ERROR_ALREADY_EXISTS with the last candidate, and the spool PDF stays.
    const engine::PdfMove move = engine::moveNumbered(spoolPdf, pdfFolder, "report", 3);
    EXPECT_EQ(move.status, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(move.destination, pdfFolder + "\\report(3).pdf");
    EXPECT_EQ(readFile(spoolPdf), kNewPdf);

    // Raising the limit to 4 reaches the free report(4).pdf, and the move succeeds.
    const engine::PdfMove next = engine::moveNumbered(spoolPdf, pdfFolder, "report", 4);
    EXPECT_EQ(next.status, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(readFile(pdfFolder + "\\report(4).pdf"), kNewPdf);
}

} // namespace
