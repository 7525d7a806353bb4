// The interactive hand-off between the installed settings window and real engine runs: jobs wait until
// the user presses Print, one job per Print; switching interactive mode off lets them through or
// discards them; closing the window discards them and the waiting engine ends.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "product_in_use.h"
#include "testing/program.h"
#include "testing/submitted_job.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"
#include "window/resource.h"

namespace {

using namespace std::chrono_literals;

constexpr char kPrinter[] = "Tnd-PDF-A";
// The engine starts the window program and waits 2000 ms before it waits for the hand-over mutex.
constexpr auto kEngineReachesHandOver = 3500ms;
constexpr auto kJobLimit = 60s;
constexpr wchar_t kPrintRemainingQuestion[] = L"Print job remained. Print it ? \n'No' will cancel the job.";

std::string logLine(const std::string& document) {
    return "\"" + document + "\", \"" + kPrinter + "\", 3, \"OK\"";
}

class InteractiveHandOff : public e2e::ProductInUse {
protected:
    void SetUp() override {
        ProductInUse::SetUp();
        std::vector<std::string> lines{"[Printers]", std::string("Printer1=") + kPrinter, "Available1=1",
                                       "prop1=0"};
        for (int slot = 2; slot <= 10; ++slot) {
            lines.push_back("Available" + std::to_string(slot) + "=0");
        }
        for (const char* line :
             {"[PDF File]", "yes=0", "[Interactive Mode]", "Enable=1", "[Print Job]", "Cancel=0"}) {
            lines.emplace_back(line);
        }
        writeSettings(lines);
        setJobLog(true);
        emptySpoolFolder();
        pdfsBefore_ = testing_support::pdfFiles(testing_support::cupsOutputFolder(kPrinter));
        log_ = std::make_unique<e2e::JobLogTail>();
        openWindow();
    }

    void TearDown() override {
        if (window_.running()) {
            if (dialog_ != nullptr) {
                (void)automation::postClose(dialog_);
            }
            // A test that ends with jobs waiting meets the acknowledgement box here.
            EXPECT_TRUE(window_.waitForExit(20s, [](const automation::MessageBoxInfo&) { return IDOK; }))
                << "the settings window did not close";
        }
        for (auto& job : jobs_) {
            if (job.engine && job.engine->running()) {
                ADD_FAILURE() << "an engine run was still going at the end";
                job.engine->kill();
            }
        }
    }

    // The settings window as the user starts it, holding the hand-over mutex since interactive mode is
    // on; the engine runs find it running and start no second one.
    void openWindow() {
        dialog_ = startSettingsWindow(window_);
        ASSERT_NE(dialog_, nullptr) << "the settings window did not appear";
    }

    // Submits a job; its engine run is left running (it waits for the user). Null when none started.
    automation::Program* submit(const std::string& document, const char* pdf = "--no-pdf") {
        jobs_.push_back(testing_support::startJob(std::string(pdf) + " --name \"" + document + "\""));
        const testing_support::StartedJob& job = jobs_.back();
        EXPECT_EQ(job.submitterExitCode, 0u) << job.submitterOutput;
        EXPECT_NE(job.engine, nullptr) << "no engine run for " << document << ": " << job.submitterOutput;
        return job.engine.get();
    }

    // An engine run that has started its (second) settings window and waited the 2000 ms after it is
    // at its wait for the hand-over mutex.
    void awaitEngineAtHandOver(const automation::Program& engine) {
        ASSERT_TRUE(
            automation::waitUntil([&] { return !automation::childProcesses(engine.handle()).empty(); }, 30s))
            << "the engine did not start the settings window program";
        std::this_thread::sleep_for(kEngineReachesHandOver);
    }

    // Submits the jobs: the first one's run waits at the hand-over, the others wait behind it, and the
    // window counts them all. Empty when a run did not start.
    std::vector<automation::Program*> waitingJobs(std::initializer_list<const char*> documents,
                                                  const char* pdf = "--no-pdf") {
        std::vector<automation::Program*> runs;
        for (const char* document : documents) {
            automation::Program* run = submit(document, pdf);
            if (run == nullptr) {
                return {};
            }
            if (runs.empty()) {
                awaitEngineAtHandOver(*run);
            }
            runs.push_back(run);
        }
        const std::wstring label = L"Print Job(s) " + std::to_wstring(runs.size());
        EXPECT_TRUE(labelBecomes(label)) << "the label shows " << platform::narrow(jobCountLabel());
        return runs;
    }

    [[nodiscard]] std::wstring jobCountLabel() const {
        return automation::controlText(dialog_, IDC_JOB_COUNT);
    }
    [[nodiscard]] bool labelBecomes(const std::wstring& text, automation::Milliseconds limit = 20s) const {
        return automation::waitUntil([&] { return jobCountLabel() == text; }, limit);
    }
    [[nodiscard]] std::set<std::string> newPdfs() const {
        std::set<std::string> added;
        for (const auto& pdf : testing_support::pdfFiles(testing_support::cupsOutputFolder(kPrinter))) {
            if (!pdfsBefore_.contains(pdf)) {
                added.insert(pdf);
            }
        }
        return added;
    }

    // The user's answer to the window's next message box, which must have this text.
    void answerWindowBox(const std::wstring& text, int button) {
        const auto box = automation::waitForMessageBox(window_.processId(), 20s);
        ASSERT_TRUE(box.has_value()) << "no message box of the settings window";
        EXPECT_EQ(box->text, text);
        EXPECT_TRUE(automation::answerMessageBox(*box, button));
    }

    void expectNoWindowBox(const char* when) {
        for (const auto& box : automation::messageBoxes(window_.processId())) {
            ADD_FAILURE() << when << ": unexpected message box: " << automation::describe(box);
            (void)automation::answerMessageBox(box, automation::dismissingButton(box));
        }
    }

    static int pressOk(const automation::MessageBoxInfo&) { return IDOK; }

    static std::vector<std::wstring> boxTexts(const automation::Program& engine) {
        std::vector<std::wstring> texts;
        for (const auto& box : engine.boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // Waits for the engine's end, pressing OK on each of its boxes, which are returned.
    std::vector<std::wstring> engineEnds(automation::Program& engine, DWORD exitCode) {
        EXPECT_TRUE(engine.waitForExit(kJobLimit, pressOk)) << "the engine run did not end";
        EXPECT_EQ(engine.exitCode(), exitCode);
        return boxTexts(engine);
    }

    // Waits for two runs at once, pressing OK on the boxes of each, whichever shows them first.
    static bool bothEnd(automation::Program& one, automation::Program& other) {
        const auto end = std::chrono::steady_clock::now() + kJobLimit;
        while (one.running() || other.running()) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            (void)one.waitForExit(200ms, pressOk);
            (void)other.waitForExit(200ms, pressOk);
        }
        return true;
    }

    automation::Program window_;
    HWND dialog_ = nullptr;
    std::vector<testing_support::StartedJob> jobs_;
    std::set<std::string> pdfsBefore_;
    std::unique_ptr<e2e::JobLogTail> log_;
};

TEST_F(InteractiveHandOff, EachPrintLetsExactlyOneWaitingJobThrough) {
    const auto runs = waitingJobs({"First", "Second"});
    ASSERT_EQ(runs.size(), 2u);
    automation::Program* first = runs[0];
    automation::Program* second = runs[1];

    ASSERT_TRUE(automation::clickButton(dialog_, IDC_PRINT));
    EXPECT_TRUE(engineEnds(*first, 0).empty());
    EXPECT_TRUE(labelBecomes(L"Print Job(s) 1"));
    EXPECT_EQ(automation::controlText(dialog_, IDC_PRINT), L"&Print");
    EXPECT_EQ(log_->newLines(), std::vector<std::string>{logLine("First")});

    // The second run now waits for the next Print.
    awaitEngineAtHandOver(*second);
    EXPECT_TRUE(second->running());
    EXPECT_EQ(log_->newLines(), std::vector<std::string>{logLine("First")});

    ASSERT_TRUE(automation::clickButton(dialog_, IDC_PRINT));
    EXPECT_TRUE(engineEnds(*second, 0).empty());
    EXPECT_TRUE(labelBecomes(L"Print Job(s) 0"));
    EXPECT_EQ(log_->newLines(), (std::vector<std::string>{logLine("First"), logLine("Second")}));
    EXPECT_TRUE(automation::waitUntil([&] { return newPdfs().size() == 2; }, 30s));
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
    expectNoWindowBox("printing");
}

TEST_F(InteractiveHandOff, SwitchingOffWithYesLetsTheWaitingJobThroughAndLaterJobsPrintAtOnce) {
    const auto runs = waitingJobs({"Waited"});
    ASSERT_EQ(runs.size(), 1u);
    automation::Program* first = runs[0];
    ASSERT_TRUE(automation::postClick(dialog_, IDC_INTERACTIVE));
    answerWindowBox(kPrintRemainingQuestion, IDYES);
    EXPECT_TRUE(engineEnds(*first, 0).empty());
    EXPECT_EQ(automation::checkState(dialog_, IDC_INTERACTIVE), BST_UNCHECKED);
    EXPECT_FALSE(automation::isEnabled(dialog_, IDC_PRINT));

    const auto later = testing_support::submitJob("--no-pdf --name \"At once\"", kJobLimit);
    EXPECT_TRUE(testing_support::cleanRun(later)) << testing_support::describeRun(later);
    EXPECT_EQ(log_->newLines(), (std::vector<std::string>{logLine("Waited"), logLine("At once")}));
    EXPECT_TRUE(automation::waitUntil([&] { return newPdfs().size() == 2; }, 30s));
    expectNoWindowBox("printing");
}

TEST_F(InteractiveHandOff, SwitchingOffWithNoDiscardsEveryWaitingJob) {
    const auto runs = waitingJobs({"Discarded 1", "Discarded 2"});
    ASSERT_EQ(runs.size(), 2u);
    automation::Program* first = runs[0];
    automation::Program* second = runs[1];
    ASSERT_TRUE(automation::postClick(dialog_, IDC_INTERACTIVE));
    answerWindowBox(kPrintRemainingQuestion, IDNO);

    // One run empties the spool folder, one box per job description file, while it holds the hand-over;
    // the other run reads the cleared flag after it, finds its job gone and ends quietly. The one that waited
    // first is normally the one to clean, but the test does not depend on the order the system wakes them in.
    ASSERT_TRUE(bothEnd(*first, *second)) << "the engine runs did not end";
    const bool firstCleaned = first->boxes().size() == 2;
    automation::Program& cleaner = firstCleaned ? *first : *second;
    automation::Program& other = firstCleaned ? *second : *first;
    const auto cleanerBoxes = boxTexts(cleaner);
    ASSERT_EQ(cleanerBoxes.size(), 2u)
        << "first ended " << first->exitCode() << " with " << testing::PrintToString(boxTexts(*first))
        << ", second ended " << second->exitCode() << " with " << testing::PrintToString(boxTexts(*second))
        << "; job log " << testing::PrintToString(log_->newLines());
    EXPECT_EQ(cleaner.exitCode(), 0u);
    for (const auto& text : cleanerBoxes) {
        EXPECT_EQ(text.rfind(platform::widen(spoolFolder()) + L"\\", 0), 0u) << platform::narrow(text);
    }
    // The user chose to discard it: its run says nothing.
    EXPECT_TRUE(boxTexts(other).empty()) << testing::PrintToString(boxTexts(other));
    EXPECT_EQ(other.exitCode(), 0u);
    EXPECT_TRUE(labelBecomes(L"Print Job(s) 0"));
    EXPECT_TRUE(log_->newLines().empty());
    EXPECT_TRUE(newPdfs().empty());
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
    expectNoWindowBox("discarding");
}

// Closing discards what waits, and the engine run that waits for the hand-over ends without printing.
TEST_F(InteractiveHandOff, ClosingTheWindowWithAJobWaitingDiscardsItAndTheEngineEnds) {
    const auto runs = waitingJobs({"Closed"});
    ASSERT_EQ(runs.size(), 1u);
    automation::Program* engine = runs[0];
    ASSERT_TRUE(automation::postClose(dialog_));
    answerWindowBox(L"You have Print Job. Is it OK to delete and exit ?", IDOK);
    EXPECT_TRUE(window_.waitForExit(20s));
    const auto boxes = engineEnds(*engine, 0);
    EXPECT_TRUE(boxes.empty()) << "the spool folder was empty already, yet: " << testing::PrintToString(boxes);
    EXPECT_TRUE(log_->newLines().empty());
    EXPECT_TRUE(newPdfs().empty());
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
}

// A job let through with Print belongs to its engine run: closing the window while it prints discards
// only the job that still waits. The printing job keeps its pages for every printer and its PDF, and its
// run ends without a message of its own. The run is held mid-job by its first printer, which is not
// installed: it shows its message and waits until the test has closed the window.
TEST_F(InteractiveHandOff, ClosingTheWindowWhileAJobPrintsDiscardsOnlyTheWaitingJobs) {
    const testing_support::TempFolder pdfFolder;
    std::vector<std::string> lines{"[Printers]",
                                   "Printer1=Not installed",
                                   "Available1=1",
                                   "prop1=0",
                                   std::string("Printer2=") + kPrinter,
                                   "Available2=1",
                                   "prop2=0"};
    for (int slot = 3; slot <= 10; ++slot) {
        lines.push_back("Available" + std::to_string(slot) + "=0");
    }
    lines.insert(lines.end(),
                 {"[PDF File]", "yes=1", "Folder=" + pdfFolder.path(), "SameName.PDF=1", "yyyymmddmm.PDF=0",
                  "Overwrite=0", "Seqnumber=1", "[Interactive Mode]", "Enable=1", "[Print Job]", "Cancel=0",
                  "[Print Group]", "Current Selected=Default"});
    writeSettings(lines);
    const auto runs = waitingJobs({"Printing", "Waiting"}, "--pdf");
    ASSERT_EQ(runs.size(), 2u);
    automation::Program* printing = runs[0];
    automation::Program* waiting = runs[1];

    ASSERT_TRUE(automation::clickButton(dialog_, IDC_PRINT));
    const auto held = automation::waitForMessageBox(printing->processId(), 30s);
    ASSERT_TRUE(held.has_value()) << "the printing run showed no message for the missing printer";
    EXPECT_EQ(held->text, L"Can not open printer: Not installed.(1)");
    ASSERT_TRUE(automation::postClose(dialog_));
    answerWindowBox(L"You have Print Job. Is it OK to delete and exit ?", IDOK);
    EXPECT_TRUE(window_.waitForExit(20s));
    EXPECT_TRUE(automation::answerMessageBox(*held, IDOK));

    // Nothing but the notice that the PDF has arrived.
    const auto printingBoxes = engineEnds(*printing, 0);
    ASSERT_EQ(printingBoxes.size(), 1u) << "the printing job lost files";
    EXPECT_NE(printingBoxes[0].find(L"\\Printing.pdf "), std::wstring::npos);
    EXPECT_EQ(engineEnds(*waiting, 0), std::vector<std::wstring>{}) << "the waiting job was not discarded";
    const auto printed =
        testing_support::waitForNewPdf(testing_support::cupsOutputFolder(kPrinter), pdfsBefore_, 30s);
    ASSERT_TRUE(printed.has_value()) << "nothing printed";
    EXPECT_EQ(testing_support::pdfPageCount(*printed), 3);
    EXPECT_EQ(testing_support::folderEntries(pdfFolder.path()), std::vector<std::string>{"Printing.pdf"});
    EXPECT_EQ(testing_support::pdfPageCount(pdfFolder / "Printing.pdf"), 3);
    const auto logged = log_->newLines();
    EXPECT_NE(std::find(logged.begin(), logged.end(), logLine("Printing")), logged.end())
        << testing::PrintToString(logged);
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
}

// Print pressed twice at once lets the one waiting run through once; the run behind it keeps waiting
// (no run waited for the second press), and closing the window then discards it.
TEST_F(InteractiveHandOff, PrintPressedTwiceQuicklyPrintsTheWaitingJobOnce) {
    const auto runs = waitingJobs({"Pressed twice", "Behind it"});
    ASSERT_EQ(runs.size(), 2u);
    automation::Program* first = runs[0];
    automation::Program* second = runs[1];
    ASSERT_TRUE(automation::postClick(dialog_, IDC_PRINT));
    ASSERT_TRUE(automation::postClick(dialog_, IDC_PRINT));
    EXPECT_TRUE(engineEnds(*first, 0).empty());
    awaitEngineAtHandOver(*second);
    EXPECT_TRUE(second->running());
    EXPECT_TRUE(labelBecomes(L"Print Job(s) 1"));
    EXPECT_EQ(log_->newLines(), std::vector<std::string>{logLine("Pressed twice")});

    ASSERT_TRUE(automation::postClose(dialog_));
    answerWindowBox(L"You have Print Job. Is it OK to delete and exit ?", IDOK);
    EXPECT_TRUE(window_.waitForExit(20s));
    EXPECT_TRUE(engineEnds(*second, 0).empty());
    EXPECT_EQ(log_->newLines(), std::vector<std::string>{logLine("Pressed twice")});
    EXPECT_TRUE(automation::waitUntil([&] { return newPdfs().size() == 1; }, 30s));
    std::this_thread::sleep_for(1s); // a second PDF would follow within a quarter second
    EXPECT_EQ(newPdfs().size(), 1u);
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());
}

} // namespace
