// Damaged job description files through a whole engine run: missing sections and keys, values of
// 10 000 characters, non-numbers and huge numbers, more pages announced than listed, page entries that
// name nothing or a file outside the spool folder, and files in another code page. Each run ends with
// a clear message or prints, and loses nothing.
#include <gtest/gtest.h>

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

constexpr char kNoPaperCode[] = "Failed to get the paper size code.";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The sound job of three pages with one line of it replaced (or removed when `to` is empty).
std::function<std::string(EngineHarness&)> soundWith(std::string from, std::string to) {
    return [from, to](EngineHarness& h) {
        return replaced(h.soundJob(3), from, to.empty() ? std::string() : to);
    };
}

struct JobCase {
    const char* name;
    std::function<std::string(EngineHarness&)> job;
    int exitCode;
    // Every message of the run, in order.
    std::function<std::vector<std::string>(EngineHarness&)> messages;
    int pagesPrinted;        // on each printer, in one ended document; -1: no document at all
    bool jobFileStays;       // the job description file is still there afterwards
    const char* deliveredAs; // the PDF's name in the PDF folder; null: it stays in the spool folder
};

std::function<std::vector<std::string>(EngineHarness&)> none() {
    return [](EngineHarness&) { return std::vector<std::string>{}; };
}
std::function<std::vector<std::string>(EngineHarness&)> only(std::string text) {
    return [text](EngineHarness&) { return std::vector<std::string>{text}; };
}
// The same message from each of the two printers.
std::function<std::vector<std::string>(EngineHarness&)>
fromEach(std::function<std::string(EngineHarness&)> text) {
    return [text](EngineHarness& h) { return std::vector<std::string>{text(h), text(h)}; };
}
std::string missingEntry(EngineHarness& h) {
    return "Cannot get EMF file name from " + h.jobFile() + " file.";
}

const std::string kLong(10000, 'x');

const JobCase kCases[] = {
    {"sound", soundWith("", ""), 0, none(), 3, false, "Quarterly report.pdf"},
    {"empty file", [](EngineHarness&) { return std::string(); }, 1, only(kNoPaperCode), -1, true, nullptr},
    {"no Document section",
     [](EngineHarness& h) { return h.soundJob(3).substr(h.soundJob(3).find("[EMF]")); }, 1,
     only(kNoPaperCode), -1, true, nullptr},
    {"no EMF section", [](EngineHarness& h) { return h.soundJob(3).substr(0, h.soundJob(3).find("[EMF]")); },
     0, none(), -1, false, "Quarterly report.pdf"},
    {"no Name", soundWith("Name=Quarterly report.docx\r\n", ""), 0, none(), 3, false, "None name.pdf"},
    {"no PaperSize", soundWith("PaperSize=9\r\n", ""), 1, only(kNoPaperCode), -1, true, nullptr},
    {"PaperSize not a number", soundWith("PaperSize=9\r\n", "PaperSize=A4\r\n"), 1, only(kNoPaperCode), -1,
     true, nullptr},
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
    {"Name of 10 000 characters", soundWith("Name=Quarterly report.docx", "Name=" + kLong), 0, none(), 3,
     false, nullptr},
    {"duplicate sections and keys",
     [](EngineHarness& h) {
         return h.soundJob(3) + "[Document]\r\nPaperSize=0\r\n[EMF]\r\nCount=1\r\nFile0=" + h.pagePath(2) +
                "\r\n[document]\r\nName=Other.docx\r\n";
     },
     0, none(), 3, false, "Quarterly report.pdf"},
    {"garbage lines before the sections",
     [](EngineHarness& h) {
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

void PrintTo(const JobCase& c, std::ostream* out) {
    *out << c.name;
}

// The first pages of the job, as one document prints them.
std::vector<std::string> expectedPages(EngineHarness& h, int count) {
    std::vector<std::string> pages;
    for (int page = 0; page < count; ++page) {
        pages.push_back(h.pagePath(page));
    }
    return pages;
}

class JobDescriptionFiles : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobDescriptionFiles, EndWithAMessageOrPrintAndLoseNothing) {
    const JobCase& c = GetParam();
    EngineHarness h;
    h.writePages(3);
    h.writeSpoolPdf();
    h.writeJob(c.job(h));
    const auto before = robustness::takeSnapshot(h);

    const int exitCode = h.run();

    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(h.messages(), c.messages(h));
    for (const char* printer : {kPrinterA, kPrinterB}) {
        const auto printed = h.printedPages(printer);
        if (c.pagesPrinted < 0) {
            EXPECT_TRUE(h.printing.documentsOf(printer).empty()) << printer;
        } else if (c.pagesPrinted == 0) {
            EXPECT_TRUE(printed.empty()) << printer << " printed an empty document";
        } else {
            EXPECT_EQ(printed, std::vector<std::vector<std::string>>{expectedPages(h, c.pagesPrinted)})
                << printer;
        }
    }
    EXPECT_EQ(fileExists(h.jobFile()), c.jobFileStays);
    if (c.deliveredAs != nullptr) {
        EXPECT_TRUE(fileExists(h.pdfFolder() + "\\" + c.deliveredAs)) << c.deliveredAs;
        EXPECT_FALSE(fileExists(h.spoolPdf()));
    } else {
        EXPECT_TRUE(fileExists(h.spoolPdf()));
    }
    robustness::expectNothingLost(h, before, exitCode);
}

std::string caseName(const ::testing::TestParamInfo<JobCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, JobDescriptionFiles, ::testing::ValuesIn(kCases), caseName);

} // namespace
