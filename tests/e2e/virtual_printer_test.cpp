// Any application's job reaches every slot printer through the real queue "Tandora": documents sent
// with lp as PDF, PostScript and plain text, looked at on the printers' PDFs; jobs that cannot print
// are held or refused with their reason and leave nothing in the spool folder; many jobs at once
// print once each.
#include <gtest/gtest.h>

#include <windows.h>

#include "testing/temp_folder.h"
#include "testing/unix_command.h"
#include "virtual_printer.h"

using testing_support::unixPath;

namespace {

using namespace std::chrono_literals;
using e2e::PrintedJob;
using testing_support::PdfWord;
using testing_support::shellQuote;

// Printed pages differ from the original by the printers' fonts (Wine substitutes its own for the
// document's Helvetica), glyph outlines drawn with a hairline, anti-aliasing and half-pixel placement;
// measured here at 0.05 to 0.075 for pages that print right. The same page shifted by a centimetre
// measures 0.13, a blank page instead of it 0.19, a blank page for the landscape one 0.22.
constexpr double kMaximumPageDifference = 0.10;

bool sideways(const PdfWord& word) {
    return word.yMax - word.yMin > word.xMax - word.xMin;
}

class VirtualPrinterJobs : public e2e::VirtualPrinter {};

TEST_F(VirtualPrinterJobs, AMixedDocumentPrintsEveryPageOnEverySlotPrinter) {
    const PrintedJob job = print("-t 'Mixed test document' " + shellQuote(document("mixed.pdf")));
    EXPECT_TRUE(job.boxes.empty()) << automation::describe(job.boxes.front());
    for (const std::string& printer : slotPrinters()) {
        const std::string& pdf = job.printed.at(printer);
        ASSERT_FALSE(pdf.empty()) << printer << " printed nothing";
        EXPECT_EQ(testing_support::pdfPageCount(pdf), 4) << printer;
        // The Latin text of the first page stays text on its way.
        const auto words = testing_support::pdfWords(pdf, 1);
        const auto title =
            std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Quarterly"; });
        ASSERT_NE(title, words.end()) << printer << ": " << testing_support::pdfText(pdf);
        EXPECT_FALSE(sideways(*title)) << printer;
    }
    // On the A4 printer without margins the A4 pages look like the original; the landscape page lies
    // turned on the portrait sheet (Wine's printer driver keeps the document's sheet).
    const std::string& a4 = job.printed.at("Tnd-PDF-A");
    const std::string original = document("mixed.pdf");
    EXPECT_LT(pageDifference(original, 1, a4, 1, 0), kMaximumPageDifference);
    const double turnedLeft = pageDifference(original, 2, a4, 2, 1);
    const double turnedRight = pageDifference(original, 2, a4, 2, 3);
    EXPECT_LT(std::min(turnedLeft >= 0 ? turnedLeft : 1.0, turnedRight >= 0 ? turnedRight : 1.0),
              kMaximumPageDifference)
        << turnedLeft << " " << turnedRight;
    EXPECT_LT(pageDifference(original, 4, a4, 4, 0), kMaximumPageDifference);
    // The PDF arrives in the user's folder under the job's title, with every page.
    ASSERT_FALSE(job.delivered.empty());
    EXPECT_NE(job.delivered.find("Mixed test document"), std::string::npos) << job.delivered;
    EXPECT_EQ(testing_support::pdfPageCount(job.delivered), 4);
}

// Pages after the first of a series of A4 pages sit where they belong (the vector converter placed
// them as if on US Letter, 50 points too high, when it converted them together).
TEST_F(VirtualPrinterJobs, EveryPageOfASeriesOfA4PagesSitsWhereItBelongs) {
    testing_support::TempFolder folder;
    const std::string series = unixPath(folder / "series.pdf");
    ASSERT_EQ(
        send("qpdf --empty --pages " + shellQuote(document("mixed.pdf")) + " 1,1,1 -- " + shellQuote(series)),
        0);
    const PrintedJob job = print("-t 'A4 series' " + shellQuote(series));
    const std::string& a4 = job.printed.at("Tnd-PDF-A");
    ASSERT_EQ(testing_support::pdfPageCount(a4), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_LT(pageDifference(document("mixed.pdf"), 1, a4, page, 0), kMaximumPageDifference)
            << "page " << page;
    }
}

// Sent without a title, the job is named after its file, "letter.pdf": the engine's jobs on the
// printers carry that name too, and their PostScript must not be taken for a PDF on the way.
TEST_F(VirtualPrinterJobs, AUsLetterDocumentNamedLikeAFilePrintsWhole) {
    const PrintedJob job = print(shellQuote(document("letter.pdf")));
    for (const std::string& printer : slotPrinters()) {
        const std::string& pdf = job.printed.at(printer);
        ASSERT_FALSE(pdf.empty()) << printer << " printed nothing";
        EXPECT_EQ(testing_support::pdfPageCount(pdf), 2) << printer;
        EXPECT_NE(testing_support::pdfText(pdf).find("Letter document, page 2"), std::string::npos)
            << printer;
    }
    // Wine's printer driver keeps each printer's own sheet: the Letter printer's is US Letter.
    EXPECT_NE(
        testing_support::infoField(testing_support::pdfInfo(job.printed.at(slotPrinters()[2])), "Page size")
            .find("612 x 792"),
        std::string::npos);
}

TEST_F(VirtualPrinterJobs, PostScriptAndPlainTextArriveAsWell) {
    testing_support::TempFolder folder;
    const std::string text = testing_support::unixPath(folder / "note.txt");
    const std::string postscript = testing_support::unixPath(folder / "letter.ps");
    const std::string textAsPdf = testing_support::unixPath(folder / "note.pdf");
    // What CUPS's own text filter makes of the text for this queue: the page to compare with.
    ASSERT_EQ(
        send("printf 'Plain text through Tandora\\nsecond line\\n' >" + shellQuote(text) + " && pdftops " +
             shellQuote(document("letter.pdf")) + " " + shellQuote(postscript) +
             " && PPD=" + shellQuote(unixPath(testing_support::buildTree()) + "/../build-host/tandora.ppd") +
             " /usr/lib/cups/filter/texttopdf 1 user title 1 '' " + shellQuote(text) + " >" +
             shellQuote(textAsPdf)),
        0);
    const PrintedJob postscriptJob = print("-t 'PostScript job' " + shellQuote(postscript));
    for (const std::string& printer : slotPrinters()) {
        const std::string& pdf = postscriptJob.printed.at(printer);
        ASSERT_FALSE(pdf.empty()) << printer << " printed nothing of the PostScript";
        EXPECT_NE(testing_support::pdfText(pdf).find("Letter document, page 1"), std::string::npos)
            << printer;
    }
    // The text's Courier reaches the printers drawn by Wine's printer driver as glyph pictures, which no
    // text extraction reads: the page is compared as it looks.
    const PrintedJob textJob = print("-t 'Text job' " + shellQuote(text));
    ASSERT_FALSE(textJob.printed.at("Tnd-PDF-A").empty());
    EXPECT_LT(pageDifference(textAsPdf, 1, textJob.printed.at("Tnd-PDF-A"), 1, 0), kMaximumPageDifference);
    for (const std::string& printer : slotPrinters()) {
        EXPECT_EQ(testing_support::pdfPageCount(textJob.printed.at(printer)), 1) << printer;
    }
}

// A title in another script and with characters no file name can hold is the job's name everywhere:
// every printer prints the job and the PDF arrives in the user's folder under a name that can be.
TEST_F(VirtualPrinterJobs, ATitleNoFileNameCanHoldStillPrintsAndDelivers) {
    const PrintedJob job =
        print("-t " + shellQuote("見積書 \"Q3\" a/b:c*?<>| 最終") + " " + shellQuote(document("letter.pdf")));
    EXPECT_TRUE(job.boxes.empty()) << automation::describe(job.boxes.front());
    for (const std::string& printer : slotPrinters()) {
        EXPECT_EQ(testing_support::pdfPageCount(job.printed.at(printer)), 2) << printer;
    }
    ASSERT_FALSE(job.delivered.empty()) << "no PDF arrived in the user's folder";
    EXPECT_EQ(testing_support::pdfPageCount(job.delivered), 2);
}

// Without the engine nothing would print the job: it is held with the reason, nothing waits in the
// spool folder, and once the engine is back the user releases it and it prints.
TEST_F(VirtualPrinterJobs, AJobWhoseEngineIsMissingIsHeldUntilItIsBack) {
    const std::string engine = installFolder() + "\\Tandora.exe";
    ASSERT_TRUE(::MoveFileA(engine.c_str(), (engine + ".away").c_str()));
    const Snapshot before = snapshot();
    std::string output;
    const int sent = send("lp -d Tandora -t 'Engine away' " + shellQuote(document("letter.pdf")), &output);
    const std::string jobId = jobIdOf(output);
    const bool held = waitForJobStatus(jobId, "Tandora.exe does not exist");
    const std::string status = jobStatus(jobId);
    const auto spool = testing_support::folderEntries(spoolFolder());
    ASSERT_TRUE(::MoveFileA((engine + ".away").c_str(), engine.c_str()));
    ASSERT_EQ(sent, 0) << output;
    ASSERT_TRUE(held) << status;
    EXPECT_NE(status.find("held"), std::string::npos) << status;
    EXPECT_TRUE(spool.empty());
    ASSERT_EQ(send("lp -i " + jobId.substr(jobId.find('-') + 1) + " -H resume", &output), 0) << output;
    const PrintedJob job = awaitJobs(before);
    for (const std::string& printer : slotPrinters()) {
        EXPECT_FALSE(job.printed.at(printer).empty()) << printer << " printed nothing after the release";
    }
}

// A job that cannot print: its state message, and nothing of it anywhere but in CUPS.
struct RefusedCase {
    const char* what;
    const char* makeFile; // shell commands that write the job's file to $F
    const char* lpOptions;
    const char* expectedStatus; // a part of the job's state message
};

TEST_F(VirtualPrinterJobs, InputThatCannotPrintIsRefusedWithItsReasonAndLeavesNothing) {
    const RefusedCase cases[] = {
        {"a damaged PDF", "printf '%%PDF-1.4\\n1 0 obj <<>> endobj\\ntrailer <<>>\\n%%%%EOF\\n' >\"$F\"", "",
         "the PDF document is damaged"},
        {"a document without pages", "qpdf --empty \"$F\"", "", "the PDF document is damaged"},
        {"a page of 5 metres", "cp \"$D/long.pdf\" \"$F\"", "", "page 1 is 210 x 5000 mm"},
    };
    testing_support::TempFolder folder;
    const std::string file = testing_support::unixPath(folder / "job.pdf");
    for (const RefusedCase& c : cases) {
        const Snapshot before = snapshot();
        std::string output;
        ASSERT_EQ(send("F=" + shellQuote(file) + " D=" + shellQuote(document("")) + "; " + c.makeFile +
                           " && lp -d Tandora " + c.lpOptions + " " + shellQuote(file),
                       &output),
                  0)
            << c.what << ": " << output;
        const std::string jobId = jobIdOf(output);
        EXPECT_TRUE(waitForJobStatus(jobId, c.expectedStatus)) << c.what << ": " << jobStatus(jobId);
        EXPECT_TRUE(waitForJobStatus(jobId, "the job is cancelled")) << c.what << ": " << jobStatus(jobId);
        EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty()) << c.what;
        for (const std::string& printer : slotPrinters()) {
            EXPECT_TRUE(newPdfs(before, printer).empty()) << c.what << " printed on " << printer;
        }
    }
}

TEST_F(VirtualPrinterJobs, AJobOfAUserWithoutSetUpIsHeldUntilReleased) {
    std::string user;
    ASSERT_EQ(send("id -un", &user), 0);
    user.erase(user.find_last_not_of("\n") + 1);
    const std::string setup =
        testing_support::unixPath(testing_support::buildTree()) + "/cups/users/" + user + ".conf";
    ASSERT_EQ(send("mv " + shellQuote(setup) + " " + shellQuote(setup + ".away")), 0);
    const Snapshot before = snapshot();
    std::string output;
    ASSERT_EQ(send("lp -d Tandora " + shellQuote(document("letter.pdf")), &output), 0) << output;
    const std::string jobId = jobIdOf(output);
    const bool held = waitForJobStatus(jobId, "Tandora is not set up for user " + user);
    const std::string status = jobStatus(jobId);
    ASSERT_EQ(send("mv " + shellQuote(setup + ".away") + " " + shellQuote(setup)), 0);
    ASSERT_TRUE(held) << status;
    EXPECT_NE(status.find("held"), std::string::npos) << status;
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
    // Set up again, the user releases the job and it prints.
    ASSERT_EQ(send("lp -i " + jobId.substr(jobId.find('-') + 1) + " -H resume", &output), 0) << output;
    const PrintedJob job = awaitJobs(before);
    for (const std::string& printer : slotPrinters()) {
        EXPECT_FALSE(job.printed.at(printer).empty()) << printer << " printed nothing after the release";
    }
}

TEST_F(VirtualPrinterJobs, TenJobsSentAtOncePrintOnceEachOnEveryPrinter) {
    const Snapshot before = snapshot();
    std::string command;
    for (int i = 1; i <= 10; ++i) {
        command += "lp -d Tandora -t 'Concurrent job " + std::to_string(i) + "' " +
                   shellQuote(document("letter.pdf")) + " >/dev/null & ";
    }
    ASSERT_EQ(send(command + "wait"), 0);
    const PrintedJob job = awaitJobs(before, 10, 600s);
    EXPECT_TRUE(job.boxes.empty());
    for (const std::string& printer : slotPrinters()) {
        const auto fresh = newPdfs(before, printer);
        EXPECT_EQ(fresh.size(), 10u) << printer;
        std::set<std::string> titles;
        for (const std::string& pdf : fresh) {
            EXPECT_EQ(testing_support::pdfPageCount(pdf), 2) << pdf;
            titles.insert(testing_support::infoField(testing_support::pdfInfo(pdf), "Title"));
        }
        EXPECT_EQ(titles.size(), 10u) << printer << ": every job once";
    }
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
}

TEST_F(VirtualPrinterJobs, ACancelledJobStopsItsConversionAndLeavesNothing) {
    testing_support::TempFolder folder;
    const std::string big = testing_support::unixPath(folder / "big.pdf");
    // 160 pages of the mixed document: a conversion of half a minute and more.
    std::string pages;
    for (int i = 0; i < 40; ++i) {
        pages += shellQuote(document("mixed.pdf")) + " ";
    }
    ASSERT_EQ(send("qpdf --empty --pages " + pages + "-- " + shellQuote(big)), 0);
    const Snapshot before = snapshot();
    std::string output;
    ASSERT_EQ(send("lp -d Tandora " + shellQuote(big), &output), 0) << output;
    const std::string jobId = jobIdOf(output);
    ASSERT_TRUE(waitForJobStatus(jobId, "converting: page")) << jobStatus(jobId);
    ASSERT_EQ(send("cancel " + jobId), 0);
    EXPECT_TRUE(waitForJobStatus(jobId, "canceled")) << jobStatus(jobId);
    // The converters are gone and the work folder with them.
    std::string left;
    EXPECT_TRUE(automation::waitUntil(
        [&] {
            send("grep -lx -e pstoedit -e gs /proc/[0-9]*/comm 2>/dev/null; ls " +
                     shellQuote(testing_support::unixPath(testing_support::buildTree()) +
                                "/home/.cache/tandora"),
                 &left);
            return left.find_first_not_of(" \n") == std::string::npos;
        },
        30s))
        << left;
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
    for (const std::string& printer : slotPrinters()) {
        EXPECT_TRUE(newPdfs(before, printer).empty()) << printer;
    }
}

} // namespace
