// The main job from end to end, as the demo shows it: the installed product with three enabled
// printers of different papers and margins (and one disabled), PDF output and the job log on; the
// sample document submitted as the virtual printer would submit it; every enabled printer prints
// every page in its orientation, the disabled one nothing, the PDF arrives in the user's folder and
// the log tells it all.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "product_in_use.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PdfWord;

constexpr char kLetterPrinter[] = "Tnd-Letter-E2E";
constexpr char kVirtualPrinter[] = "Tandora";
constexpr char kDocument[] = "Tandora sample document";

// Slot number and printer: the enabled ones in slot order, and one that is chosen but switched off.
const std::vector<std::pair<int, std::string>> kEnabledSlots = {
    {1, "Tnd-PDF-A"}, {3, "Tnd-Margins"}, {5, kLetterPrinter}};
const std::pair<int, std::string> kDisabledSlot = {2, "Tnd-PDF-B"};

std::vector<std::string> slotSettings() {
    std::vector<std::string> lines{"[Printers]"};
    for (const auto& [slot, printer] : kEnabledSlots) {
        lines.push_back("Printer" + std::to_string(slot) + "=" + printer);
        lines.push_back("Available" + std::to_string(slot) + "=1");
        lines.push_back("prop" + std::to_string(slot) + "=0");
    }
    lines.push_back("Printer" + std::to_string(kDisabledSlot.first) + "=" + kDisabledSlot.second);
    lines.push_back("Available" + std::to_string(kDisabledSlot.first) + "=0");
    return lines;
}

class MainJob : public e2e::ProductInUse {
protected:
    static void SetUpTestSuite() {
        ProductInUse::SetUpTestSuite();
        if (testing_support::buildTree().empty()) {
            return;
        }
        // The printers' own queue of the virtual printer, and a printer on US Letter with a quarter
        // inch margin; Wine lists them to the programs started from now on.
        queueProblem_ = addQueue(kVirtualPrinter, "A4", 0) + addQueue(kLetterPrinter, "Letter", 18);
        pdfFolder_ = std::make_unique<testing_support::TempFolder>();

        std::vector<std::string> settings = slotSettings();
        for (const std::string& line :
             {std::string("[PDF File]"), std::string("yes=1"), "Folder=" + pdfFolder_->path(),
              std::string("SameName.PDF=1"), std::string("yyyymmddmm.PDF=0"), std::string("Overwrite=0"),
              std::string("Seqnumber=1"), std::string("[Interactive Mode]"), std::string("Enable=0")}) {
            settings.push_back(line);
        }
        writeSettings(settings);
        setJobLog(true);

        std::map<std::string, std::set<std::string>> before;
        for (const auto& [slot, printer] : kEnabledSlots) {
            before[printer] = testing_support::pdfFiles(testing_support::cupsOutputFolder(printer));
        }
        disabledBefore_ = testing_support::pdfFiles(testing_support::cupsOutputFolder(kDisabledSlot.second));
        const e2e::JobLogTail log;
        logFile_ = log.file();

        job_ = testing_support::submitJob("");

        for (const auto& [slot, printer] : kEnabledSlots) {
            const auto pdf = testing_support::waitForNewPdf(testing_support::cupsOutputFolder(printer),
                                                            before[printer], 30s);
            printed_[printer] = pdf.value_or("");
        }
        logLines_ = log.newLines();
    }

    static void TearDownTestSuite() {
        testing_support::cupsQueue("remove-queue", kVirtualPrinter);
        testing_support::cupsQueue("remove-queue", kLetterPrinter);
        pdfFolder_.reset();
        ProductInUse::TearDownTestSuite();
    }

    void SetUp() override {
        ProductInUse::SetUp();
        ASSERT_EQ(queueProblem_, "");
    }

    static std::string addQueue(const char* name, const char* paper, int margin) {
        std::string output;
        return testing_support::addCupsQueue(name, paper, margin, &output) == 0 ? std::string() : output;
    }

    static inline std::string queueProblem_;
    static inline std::unique_ptr<testing_support::TempFolder> pdfFolder_;
    static inline testing_support::SubmittedJob job_;
    static inline std::map<std::string, std::string> printed_; // printer -> its new PDF, or empty
    static inline std::set<std::string> disabledBefore_;
    static inline std::vector<std::string> logLines_;
    static inline std::string logFile_;
};

bool sideways(const PdfWord& word) {
    return word.yMax - word.yMin > word.xMax - word.xMin;
}

TEST_F(MainJob, SubmitterStartsTheInstalledEngineAndBothEndWithoutAMessage) {
    EXPECT_TRUE(testing_support::cleanRun(job_)) << testing_support::describeRun(job_);
    EXPECT_TRUE(::lstrcmpiA(job_.engineProgram.c_str(), (installFolder() + "\\Tandora.exe").c_str()) == 0)
        << job_.engineProgram;
}

TEST_F(MainJob, EveryEnabledPrinterPrintsEveryPageAndTheSecondOneLandscape) {
    for (const auto& [slot, printer] : kEnabledSlots) {
        const std::string& pdf = printed_[printer];
        ASSERT_FALSE(pdf.empty()) << printer << " printed nothing";
        ASSERT_EQ(testing_support::pdfPageCount(pdf), 3) << printer;
        const std::string text = testing_support::pdfText(pdf);
        for (const char* expected :
             {"This job was submitted by the Tandora job submitter", "This page is wider than it is high.",
              "End of the Tandora sample document.", "Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << printer << " lacks: " << expected;
        }
        // Wine turns a landscape page onto the portrait sheet: its words run upwards.
        for (int page = 1; page <= 3; ++page) {
            const auto words = testing_support::pdfWords(pdf, page);
            const auto title = std::find_if(words.begin(), words.end(),
                                            [](const PdfWord& word) { return word.text == "sample"; });
            ASSERT_NE(title, words.end()) << printer << " page " << page;
            EXPECT_EQ(sideways(*title), page == 2) << printer << " page " << page;
        }
    }
}

TEST_F(MainJob, TheDisabledSlotsPrinterPrintsNothing) {
    ASSERT_FALSE(printed_[kEnabledSlots.back().second].empty());
    // It would have printed before the last enabled slot, whose PDF is there already.
    EXPECT_EQ(testing_support::pdfFiles(testing_support::cupsOutputFolder(kDisabledSlot.second)),
              disabledBefore_);
}

TEST_F(MainJob, ThePdfArrivesInTheUsersFolderUnderTheDocumentsName) {
    const std::string delivered = pdfFolder_->path() + "\\" + kDocument + ".pdf";
    EXPECT_EQ(testing_support::folderEntries(pdfFolder_->path()),
              std::vector<std::string>{"Tandora sample document.pdf"});
    EXPECT_EQ(testing_support::pdfPageCount(delivered), 3);
    EXPECT_NE(testing_support::pdfText(delivered).find("This page is wider than it is high."),
              std::string::npos);
}

TEST_F(MainJob, TheJobLogHasOneLinePerPrinterInSlotOrderAndOneForThePdf) {
    std::vector<std::string> expected;
    for (const auto& [slot, printer] : kEnabledSlots) {
        expected.push_back(std::string("\"") + kDocument + "\", \"" + printer + "\", 3, \"OK\"");
    }
    expected.push_back("\"" + pdfFolder_->path() + "\\" + kDocument + ".pdf\", \"" +
                       e2e::pdfLogPrinterField() + "\", 3, \"OK\"");
    EXPECT_EQ(logLines_, expected) << logFile_;
}

TEST_F(MainJob, NothingOfTheJobStaysInTheSpoolFolder) {
    EXPECT_EQ(testing_support::folderEntries(spoolFolder()), std::vector<std::string>{});
}

} // namespace
