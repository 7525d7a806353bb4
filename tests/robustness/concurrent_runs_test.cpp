// Twenty jobs arriving together: twenty engine processes started at once on the real programs of the
// build, printing on two printers of the private CUPS with the PDF option on. Every job comes out exactly
// once on each printer with all its pages, every PDF arrives under a name of its own, no message box
// appears, and the spool folder is empty at the end.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "testing/installed_programs.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"
#include "tools/submitter/emf_page.h"

namespace {

using namespace std::chrono_literals;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::writeFile;

constexpr int kJobs = 20;
constexpr int kPagesPerJob = 2;
const char* const kPrinters[] = {"Tnd-PDF-A", "Tnd-PDF-C"};
// Every job has the same document name, so that each PDF after the first needs a number of its own.
constexpr char kDocument[] = "Minutes";

// "Job07", the word that marks every page of the seventh job.
std::string jobMark(int job) {
    char mark[16];
    std::snprintf(mark, sizeof(mark), "Job%02d", job);
    return mark;
}

// The line on page n of a job: "Job07 Sheet2".
std::string sheetLine(int job, int page) {
    return jobMark(job) + " Sheet" + std::to_string(page);
}

std::string spoolPdfContent(int job) {
    return "%PDF-1.4\n% " + jobMark(job) + "\n%%EOF\n";
}

class ConcurrentRuns : public ::testing::Test {
protected:
    void SetUp() override {
        installation_ = std::make_unique<testing_support::InstalledPrograms>(
            std::initializer_list<const char*>{"Tandora.exe"});
        pdfFolder_ = installation_->scratch() / "PDF";
        testing_support::createFolders(pdfFolder_);
        std::string settings = "[Printers]\r\n";
        for (int slot = 1; slot <= 2; ++slot) {
            const std::string n = std::to_string(slot);
            settings +=
                "Printer" + n + "=" + kPrinters[slot - 1] + "\r\nAvailable" + n + "=1\r\nprop" + n + "=0\r\n";
        }
        settings += "[PDF File]\r\nyes=1\r\nFolder=" + pdfFolder_ +
                    "\r\nSameName.PDF=1\r\nyyyymmddmm.PDF=0\r\nOverwrite=0\r\nSeqnumber=1\r\n"
                    "[Interactive Mode]\r\nEnable=0\r\n";
        writeFile(installation_->settingsFile(), settings);
        for (const char* printer : kPrinters) {
            printedBefore_[printer] = testing_support::pdfFiles(testing_support::cupsOutputFolder(printer));
        }
    }

    // Job n's pages, its PDF and its description file, as the virtual printer leaves them.
    std::string writeJob(int job) const {
        const std::string spool = installation_->spoolFolder();
        const std::string base = spool + "\\" + jobMark(job);
        submitter::Document document{platform::widen(kDocument), {}};
        for (int page = 1; page <= kPagesPerJob; ++page) {
            document.pages.push_back({false, {platform::widen(sheetLine(job, page))}});
        }
        std::string text =
            "[Document]\r\nName=" + std::string(kDocument) +
            "\r\nPaperSize=9\r\nPaperSizeName=A4\r\nPaperWidth=2100\r\nPaperLength=2970\r\nCopies=1\r\n"
            "[EMF]\r\nCount=" +
            std::to_string(kPagesPerJob) + "\r\n";
        for (int page = 0; page < kPagesPerJob; ++page) {
            const std::string path = base + "_p" + std::to_string(page + 1) + ".emf";
            EXPECT_TRUE(submitter::writeEmfPage(platform::widen(path), document, size_t(page),
                                                *submitter::findPaper("A4")))
                << path;
            text += "File" + std::to_string(page) + "=" + path + "\r\n";
        }
        writeFile(base + ".pdf", spoolPdfContent(job));
        writeFile(base + ".ini", text);
        return base + ".ini";
    }

    std::unique_ptr<testing_support::InstalledPrograms> installation_;
    std::string pdfFolder_;
    std::map<std::string, std::set<std::string>> printedBefore_;
};

// The PDFs a printer produced since the test began, once its queue is empty and nothing more arrives.
std::set<std::string> newPrints(const std::string& printer, const std::set<std::string>& before,
                                size_t expected) {
    const std::string folder = testing_support::cupsOutputFolder(printer);
    auto fresh = [&] {
        std::set<std::string> files;
        for (const auto& file : testing_support::pdfFiles(folder)) {
            if (!before.contains(file)) {
                files.insert(file);
            }
        }
        return files;
    };
    automation::waitUntil([&] { return fresh().size() >= expected; }, 180s);
    // Anything printed twice would arrive now: wait until the queue is empty and the files are still.
    automation::waitUntil(
        [&] {
            std::string queued;
            return testing_support::runUnix("lpstat -o " + printer, &queued) == 0 && queued.empty();
        },
        30s);
    ::Sleep(1000);
    return fresh();
}

TEST_F(ConcurrentRuns, TwentyJobsAtOnceEachPrintOnceInFullOnEveryPrinter) {
    std::vector<std::string> jobFiles;
    for (int job = 1; job <= kJobs; ++job) {
        jobFiles.push_back(writeJob(job));
    }
    ASSERT_FALSE(HasFailure());

    std::vector<std::unique_ptr<automation::Program>> engines;
    for (const auto& jobFile : jobFiles) {
        engines.push_back(std::make_unique<automation::Program>());
        std::string command = "\"";
        command += installation_->program("Tandora.exe");
        command += "\" \"";
        command += jobFile;
        command += "\"";
        ASSERT_TRUE(engines.back()->start(command, false, installation_->installFolder()));
    }
    // All run at once; each is watched in turn for a short while, so a message box of any of them is
    // seen and answered wherever the one holding the engines' mutex is.
    const auto deadline = std::chrono::steady_clock::now() + 240s;
    bool allEnded = false;
    while (!allEnded && std::chrono::steady_clock::now() < deadline) {
        allEnded = true;
        for (auto& engine : engines) {
            allEnded = engine->waitForExit(100ms) && allEnded;
        }
    }
    ASSERT_TRUE(allEnded) << "the engines did not all end within four minutes";
    for (size_t job = 0; job < engines.size(); ++job) {
        EXPECT_EQ(engines[job]->exitCode(), 0u) << jobFiles[job];
        for (const auto& box : engines[job]->boxes()) {
            ADD_FAILURE() << jobFiles[job] << ": " << automation::describe(box);
        }
    }

    EXPECT_EQ(testing_support::folderEntries(installation_->spoolFolder()), std::vector<std::string>{})
        << "spool files left behind";

    // Each job's PDF under a name of its own, none lost or overwritten.
    std::multiset<std::string> delivered;
    for (const auto& name : testing_support::folderEntries(pdfFolder_)) {
        delivered.insert(readFile(pdfFolder_ + "\\" + name));
    }
    std::multiset<std::string> expectedPdfs;
    for (int job = 1; job <= kJobs; ++job) {
        expectedPdfs.insert(spoolPdfContent(job));
    }
    EXPECT_EQ(delivered, expectedPdfs);

    for (const char* printer : kPrinters) {
        std::map<std::string, int> timesPrinted;
        for (const auto& pdf : newPrints(printer, printedBefore_[printer], kJobs)) {
            const std::string text = testing_support::pdfText(pdf);
            std::smatch mark;
            ASSERT_TRUE(std::regex_search(text, mark, std::regex("Job[0-9][0-9]"))) << pdf << ":\n" << text;
            ++timesPrinted[mark.str()];
            EXPECT_EQ(testing_support::pdfPageCount(pdf), kPagesPerJob) << printer << " " << mark.str();
            const int job = std::stoi(mark.str().substr(3));
            for (int page = 1; page <= kPagesPerJob; ++page) {
                EXPECT_NE(text.find(sheetLine(job, page)), std::string::npos)
                    << printer << " lacks " << sheetLine(job, page) << ":\n"
                    << text;
            }
        }
        std::map<std::string, int> once;
        for (int job = 1; job <= kJobs; ++job) {
            once[jobMark(job)] = 1;
        }
        EXPECT_EQ(timesPrinted, once) << printer;
    }
}

} // namespace
