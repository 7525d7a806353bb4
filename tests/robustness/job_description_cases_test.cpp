// Damaged job description files through a whole engine run: missing sections and keys, values of
// 10 000 characters, non-numbers and huge numbers, more pages announced than listed, page entries that
// name nothing or a file outside the spool folder, and files in another code page. Each run ends with
// a clear message or prints, and loses nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/robustness/engine_harness.h"

namespace {

using robustness::EngineHarness;
using robustness::kPrinterA;
using robustness::kPrinterB;
using testing_support::fileExists;

// Expected whenever the Document section or its PaperSize value cannot be read. In the table every
// such case exits with 1, prints no document and keeps the job description file.
constexpr char kNoPaperCode[] = "Failed to get the paper size code.";

// Only the first occurrence is replaced, and text without `from` comes back unchanged. An empty
// `from` is found at 0, so replace(0, 0, to) puts `to` in front. soundWith("", "") therefore
// leaves the sound job exactly as it was.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The sound job of three pages with one line of it replaced (or removed when `to` is empty).
std::function<std::string(EngineHarness&)> soundWith(std::string from, std::string to) {
    // The job is built when the case runs, not when the table is made, because the sound job holds
    // paths inside each harness's own spool folder.
    return [from, to](EngineHarness& h) {
        return replaced(h.soundJob(3), from, to.empty() ? std::string() : to);
    };
}

// One row of the table: a job description text and everything the run must show for it. Messages
// and the job are functions of the harness because their paths depend on its folders.
struct JobCase {
    const char* name;
    std::function<std::string(EngineHarness&)> job;
    int exitCode;
    // Every message of the run, in order.
    std::function<std::vector<std::string>(EngineHarness&)> messages;
    int pagesPrinted;        // on each printer, in one ended document; -1: no document at all
    bool jobFileStays;       // the job description file is still there afterwards
    std::string deliveredAs; // the PDF's name in the PDF folder; empty: it stays in the spool folder
};

// No message at all: h.messages() must compare equal to an empty vector.
std::function<std::vector<std::string>(EngineHarness&)> none() {
    return [](EngineHarness&) { return std::vector<std::string>{}; };
}
std::function<std::vector<std::string>(EngineHarness&)> only(std::string text) {
    return [text](EngineHarness&) { return std::vector<std::string>{text}; };
}
// The same message from each of the two printers.
std::function<std::vector<std::string>(EngineHarness&)>
fromEach(std::function<std::string(EngineHarness&)> text) {
    // `text` is called twice so that its path comes from the same harness. An expected pair like
    // this means each printer ran into the same damaged entry.
    return [text](EngineHarness& h) { return std::vector<std::string>{text(h), text(h)}; };
}
// The message for a page entry that Count promises but the EMF section lacks. For example, Count=5
// with entries File0 to File2 prints three pages on each printer and then gives this message once
// per printer.
std::string missingEntry(EngineHarness& h) {
    return "Cannot get EMF file name from " + h.jobFile() + " file.";
}

// Serves both as a value and as a file name. The "<long>" check below relies on its being all 'x'.
const std::string kLong(10000, 'x');

// Columns: name, job text, exit code, messages, pages per printer, whether the job file stays, and
// the delivered PDF name. Cases that cannot read the paper size exit with 1. Every other case
// exits with 0 and delivers a PDF, even when nothing prints.
const JobCase kCases[] = {
    {"sound", soundWith("", ""), 0, none(), 3, false, "Quarterly report.pdf"},
    {"empty file", [](EngineHarness&) { return std::string(); }, 1, only(kNoPaperCode), -1, true, ""},
    {"no Document section",
     [](EngineHarness& h) { return h.soundJob(3).substr(h.soundJob(3).find("[EMF]")); }, 1,
     only(kNoPaperCode), -1, true, ""},
    {"no EMF section", [](EngineHarness& h) { return h.soundJob(3).substr(0, h.soundJob(3).find("[EMF]")); },
     0, none(), -1, false, "Quarterly report.pdf"},
    {"no Name", soundWith("Name=Quarterly report.docx\r\n", ""), 0, none(), 3, false, "None name.pdf"},
    {"no PaperSize", soundWith("PaperSize=9\r\n", ""), 1, only(kNoPaperCode), -1, true, ""},
    {"PaperSize not a number", soundWith("PaperSize=9\r\n", "PaperSize=A4\r\n"), 1, only(kNoPaperCode), -1,
     true, ""},
    {"PaperSize huge", soundWith("PaperSize=9\r\n", "PaperSize=99999999999999999999\r\n"), 0, none(), 3,
     false, "Quarterly report.pdf"},
    {"PaperSizeName of 10 000 characters", soundWith("PaperSizeName=A4", "PaperSizeName=" + kLong), 0, none(),
     3, false, "Quarterly report.pdf"},
    {"PaperWidth and Copies huge and negative",
     soundWith("PaperWidth=2100\r\nPaperLength=2970\r\nCopies=1",
               "PaperWidth=-99999999999\r\nPaperLength=4294967296\r\nCopies=-7"),
     0, none(), 3, false, "Quarterly report.pdf"},
    {"Count not a number", soundWith("Count=3", "Count=three"), 0, none(), -1, false, "Quarterly report.pdf"},
    {"Count negative", soundWith("Count=3", "Count=-3"), 0, none(), -1, false, "Quarterly report.pdf"},
    {"Count huge", soundWith("Count=3", "Count=99999999999999999999"), 0, fromEach(missingEntry), 3, false,
     "Quarterly report.pdf"},
    {"Count larger than the entries", soundWith("Count=3", "Count=5"), 0, fromEach(missingEntry), 3, false,
     "Quarterly report.pdf"},
    {"an entry missing in the middle",
     [](EngineHarness& h) { return replaced(h.soundJob(3), "File1=" + h.pagePath(1) + "\r\n", ""); }, 0,
     fromEach(missingEntry), 1, false, "Quarterly report.pdf"},
    {"an empty entry",
     [](EngineHarness& h) { return replaced(h.soundJob(3), "File2=" + h.pagePath(2), "File2="); }, 0,
     fromEach(missingEntry), 2, false, "Quarterly report.pdf"},
    {"an entry naming no file",
     [](EngineHarness& h) { return replaced(h.soundJob(3), h.pagePath(0), h.spoolFolder() + "\\none.emf"); },
     0,
     fromEach([](EngineHarness& h) { return "Failed in GetEnhMetaFile()" + h.spoolFolder() + "\\none.emf"; }),
     0, false, "Quarterly report.pdf"},
    {"an entry of 10 000 characters",
     [](EngineHarness& h) { return replaced(h.soundJob(3), h.pagePath(0), h.spoolFolder() + "\\" + kLong); },
     0, fromEach([](EngineHarness& h) {
         // Only the first 259 characters of the page path appear in the message. That is the spool
         // folder, a backslash and the rest in x's, however long the entry was.
         return "Failed in GetEnhMetaFile()" + (h.spoolFolder() + "\\" + kLong).substr(0, 259);
     }),
     0, false, "Quarterly report.pdf"},
    {"an entry naming the job description file",
     [](EngineHarness& h) { return replaced(h.soundJob(3), h.pagePath(0), h.jobFile()); }, 0,
     fromEach([](EngineHarness& h) { return "Failed in GetEnhMetaFile()" + h.jobFile(); }), 0, false,
     "Quarterly report.pdf"},
    {"an entry naming a folder",
     [](EngineHarness& h) { return replaced(h.soundJob(3), h.pagePath(0), h.spoolFolder()); }, 0,
     fromEach([](EngineHarness& h) { return "Failed in GetEnhMetaFile()" + h.spoolFolder(); }), 0, false,
     "Quarterly report.pdf"},
    // The name is read up to 259 characters and cut further so that the PDF's path fits MAX_PATH.
    {"Name of 10 000 characters", soundWith("Name=Quarterly report.docx", "Name=" + kLong), 0, none(), 3,
     false, "<long>"},
    {"Name with characters no file name holds", soundWith("Quarterly report.docx", "Sales | Q3?.xlsx"), 0,
     none(), 3, false, "Sales _ Q3_.pdf"},
    {"Name of a device", soundWith("Quarterly report.docx", "CON.docx"), 0, none(), 3, false, "_CON.pdf"},
    {"an entry naming a page outside the spool folder",
     [](EngineHarness& h) { return replaced(h.soundJob(3), h.pagePath(1), h.outsidePage()); }, 0, none(), 3,
     false, "Quarterly report.pdf"},
    // Found by the mutation loop: the system names files without regard to case.
    {"an entry naming its page in capitals",
     [](EngineHarness& h) {
         // An upper-case copy of page 1's path. The case expects all three pages printed and no
         // message, so the entry still reaches the page.
         std::string capitals = h.pagePath(1);
         std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                        [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
         return replaced(h.soundJob(3), h.pagePath(1), capitals);
     },
     0, none(), 3, false, "Quarterly report.pdf"},
    {"an entry climbing out of the spool folder",
     [](EngineHarness& h) {
         // The path resolves outside the spool folder. The case still expects three pages and no
         // message. The check on the outside page below makes sure nothing there was deleted.
         return replaced(h.soundJob(3), h.pagePath(1), h.spoolFolder() + "\\..\\..\\Elsewhere\\keep.emf");
     },
     0, none(), 3, false, "Quarterly report.pdf"},
    // The driver writes in the ANSI code page of the session; a file in another one names other files.
    {"page names in code page 932 in an English session",
     [](EngineHarness& h) {
         // A copy of page 0 is written under its wide-character name. The job names it through its
         // ANSI form, and the expected GetEnhMetaFile failure shows that this form does not reach
         // the copy.
         const std::wstring japanese = platform::widen(h.spoolFolder()) + L"\\\u30da\u30fc\u30b8.emf";
         ::CopyFileW(platform::widen(h.pagePath(0)).c_str(), japanese.c_str(), FALSE);
         return replaced(h.soundJob(3), h.pagePath(0),
                         h.spoolFolder() + "\\" + platform::ansi("ページ") + ".emf");
     },
     0, fromEach([](EngineHarness& h) {
         return "Failed in GetEnhMetaFile()" + h.spoolFolder() + "\\" + platform::ansi("ページ") + ".emf";
     }),
     0, false, "Quarterly report.pdf"},
    {"a job file in UTF-16 with its byte order mark",
     [](EngineHarness& h) {
         // On Windows each wchar_t is two bytes, so the text is appended as little-endian UTF-16
         // after the FF FE mark.
         const std::wstring text = platform::widen(h.soundJob(3));
         std::string bytes = "\xff\xfe";
         bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
         return bytes;
     },
     0, none(), 3, false, "Quarterly report.pdf"},
    {"a job file in UTF-8 with its byte order mark",
     [](EngineHarness& h) {
         // The two UTF-8 bytes C3 A4 are expected to come back as the single byte E4 in the
         // delivered name. So the file is read as UTF-8 and the PDF is named in the session's code
         // page.
         return "\xef\xbb\xbf" + replaced(h.soundJob(3), "Quarterly", "Quartalsbericht \xc3\xa4");
     },
     0, none(), 3, false, "Quartalsbericht \xe4 report.pdf"},
    {"duplicate sections and keys",
     [](EngineHarness& h) {
         // The appended duplicates include a section spelled in lower case. The case still expects
         // the original three pages and name, so the later duplicates change nothing.
         return h.soundJob(3) + "[Document]\r\nPaperSize=0\r\n[EMF]\r\nCount=1\r\nFile0=" + h.pagePath(2) +
                "\r\n[document]\r\nName=Other.docx\r\n";
     },
     0, none(), 3, false, "Quarterly report.pdf"},
    {"garbage lines before the sections",
     [](EngineHarness& h) {
         // Lines without an equals sign or without a key come before any section. The case expects
         // them to be skipped and the sound job to print.
         return std::string("\x01\x02garbage without equals\r\n=value without key\r\n") + h.soundJob(3);
     },
     0, none(), 3, false, "Quarterly report.pdf"},
    {"an unclosed section header",
     [](EngineHarness& h) { return "[unclosed\r\nName=Other.docx\r\n" + h.soundJob(3); }, 0, none(), 3, false,
     "Quarterly report.pdf"},
    {"zero bytes between the sections",
     [](EngineHarness& h) { return replaced(h.soundJob(3), "[EMF]", std::string("\0\0\0\r\n[EMF]", 10)); }, 0,
     none(), 3, false, "Quarterly report.pdf"},
    {"stray bytes at the end", [](EngineHarness& h) { return h.soundJob(3) + "\xff\xfe\r\n"; }, 0, none(), 3,
     false, "Quarterly report.pdf"},
};

// Google Test prints a failing parameter with this. Without it the row would be shown as raw
// bytes, function objects included.
void PrintTo(const JobCase& c, std::ostream* out) {
    *out << c.name;
}

class JobDescriptionFiles : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobDescriptionFiles, EndWithAMessageOrPrintAndLoseNothing) {
    const JobCase& c = GetParam();
    EngineHarness h;
    // The pages, the spool PDF and the outside page must exist before the job is built, because
    // the cases' entries and expectations name them.
    h.writePages(3);
    h.writeSpoolPdf();
    h.writeOutsidePage();
    h.writeJob(c.job(h));
    // expectNothingLost compares against this snapshot, and jobPages is the ordered list of pages
    // the sound job names.
    const auto before = robustness::takeSnapshot(h);

    const int exitCode = h.run();

    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(h.messages(), c.messages(h));
    for (const char* printer : {kPrinterA, kPrinterB}) {
        const auto printed = h.printedPages(printer);
        // -1 means no document was started on either printer. 0 means documents may start but no
        // page prints. Any other N means exactly one document holding the first N of the job's
        // pages.
        if (c.pagesPrinted < 0) {
            EXPECT_TRUE(h.printing.documentsOf(printer).empty()) << printer;
        } else if (c.pagesPrinted == 0) {
            EXPECT_TRUE(printed.empty()) << printer << " printed an empty document";
        } else {
            // std::min keeps the slice inside jobPages if a row asks for more pages than the
            // snapshot lists.
            const std::vector<std::string> first(
                before.jobPages.begin(),
                before.jobPages.begin() + std::min<size_t>(before.jobPages.size(), size_t(c.pagesPrinted)));
            EXPECT_EQ(printed, std::vector<std::vector<std::string>>{first}) << printer;
        }
    }
    EXPECT_EQ(fileExists(h.jobFile()), c.jobFileStays);
    // Checked in every case, not only in those whose entries point outside the spool folder.
    EXPECT_TRUE(fileExists(h.outsidePage())) << "a file outside the spool folder was deleted";
    // With a name of 10 000 x's, exactly one PDF must arrive. Its full path must be MAX_PATH - 1,
    // that is 259 characters, and its name must be nothing but x's and ".pdf".
    if (c.deliveredAs == "<long>") {
        const auto delivered = testing_support::folderEntries(h.pdfFolder());
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ((h.pdfFolder() + "\\" + delivered[0]).size(), size_t(MAX_PATH - 1));
        EXPECT_EQ(delivered[0], std::string(delivered[0].size() - 4, 'x') + ".pdf");
    } else if (!c.deliveredAs.empty()) {
        // A delivered PDF is moved, not copied, so the spool PDF must be gone.
        EXPECT_TRUE(fileExists(h.pdfFolder() + "\\" + c.deliveredAs)) << c.deliveredAs;
        EXPECT_FALSE(fileExists(h.spoolPdf()));
    } else {
        // An undelivered PDF stays in the spool folder.
        EXPECT_TRUE(fileExists(h.spoolPdf()));
    }
    robustness::expectNothingLost(h, before, exitCode);
}

// caseName gives each instance its own test name.
INSTANTIATE_TEST_SUITE_P(Cases, JobDescriptionFiles, ::testing::ValuesIn(kCases),
                         robustness::caseName<JobCase>);

// Found by the mutation loop: the first page named again for the second. Every printer before the last
// prints it twice; the last prints it, deletes it, and then says that the second page cannot be read.
TEST(JobDescriptionFile, APageNamedTwiceIsDeletedOnceAndThenMissedWithAMessage) {
    EngineHarness h;
    h.writePages(2);
    h.writeSpoolPdf();
    // File1 now names page 0's path, so page 1 stays on disk without being named by the job.
    h.writeJob(replaced(h.soundJob(2), "File1=" + h.pagePath(1), "File1=" + h.pagePath(0)));
    const auto before = robustness::takeSnapshot(h);

    EXPECT_EQ(h.run(), 0);

    // Only the last printer fails. It has already deleted page 0 by the time it reaches the second
    // entry.
    EXPECT_EQ(h.messages(), std::vector<std::string>{"Failed in GetEnhMetaFile()" + h.pagePath(0)});
    // Printer A prints page 0 twice in one document, because a printer before the last deletes
    // nothing.
    EXPECT_EQ(h.printedPages(kPrinterA),
              (std::vector<std::vector<std::string>>{{h.pagePath(0), h.pagePath(0)}}));
    // Printer B prints page 0 once. When it deletes that page after printing, the second entry is
    // left naming a missing file.
    EXPECT_EQ(h.printedPages(kPrinterB), (std::vector<std::vector<std::string>>{{h.pagePath(0)}}));
    // Deletion follows the entries, so the unnamed page 1 must survive.
    EXPECT_TRUE(fileExists(h.pagePath(1))) << "a page the job does not name was deleted";
    robustness::expectNothingLost(h, before, 0);
}

} // namespace
