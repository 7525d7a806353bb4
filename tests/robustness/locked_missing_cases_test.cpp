// Files held open by other programs and files or folders that are missing, as the engine meets them:
// the job description file, a page, the spool PDF, the delivered PDF a viewer shows, the log file and
// its folder, the PDF folder, the saved properties and the settings file. Each run prints what it can,
// tells the user what it could not do, and leaves every file it could not deal with in its place.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "tests/robustness/engine_harness.h"
#include "testing/fake_system.h"

namespace {

using robustness::EngineHarness;
using robustness::kPrinterA;
using robustness::kPrinterB;
using testing_support::fileExists;
using testing_support::holdOpen;
using testing_support::writeFile;

// Held by "another program" for the run.
using Held = std::vector<platform::ScopedFile>;

struct LockedCase {
    const char* name;
    std::function<void(EngineHarness&, Held&)> arrange;
    int exitCode;
    std::function<std::vector<std::string>(EngineHarness&)> messages;
    std::set<std::string> printing; // the printers that print the whole job
    std::string deliveredAs;        // the PDF's new name in the PDF folder; empty: it stays in the spool
    bool jobFileStays = false;
};

std::string systemText(EngineHarness& h, DWORD error) {
    return platform::systemErrorText(h.system, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}
std::function<std::vector<std::string>(EngineHarness&)> none() {
    return [](EngineHarness&) { return std::vector<std::string>{}; };
}
// One message per printer line and one for the PDF line of the job log.
std::function<std::vector<std::string>(EngineHarness&)> threeTimes(const char* utf8) {
    return [utf8](EngineHarness&) { return std::vector<std::string>(3, platform::ansi(utf8)); };
}
Held holding(platform::ScopedFile file) {
    Held held;
    held.push_back(std::move(file));
    return held;
}

// Held without any sharing: not even reading is allowed.
platform::ScopedFile lockAway(const std::string& path) {
    return platform::ScopedFile(
        ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
}

void logOn(EngineHarness& h) {
    writeFile(h.placementFile(), "[Log File]\r\nEnable=1\r\n");
}

const LockedCase kCases[] = {
    {"the job description file held open",
     [](EngineHarness& h, Held& held) { held = holding(holdOpen(h.jobFile())); },
     1,
     [](EngineHarness& h) {
         return std::vector<std::string>{platform::ansi("INI ファイルの削除に失敗しました。\n") +
                                         h.jobFile() +
                                         platform::ansi("\nCorvallo, Strandelとの併用はできません。")};
     },
     {kPrinterA, kPrinterB},
     "Quarterly report.pdf",
     true},
    {"the job description file locked away",
     [](EngineHarness& h, Held& held) { held = holding(lockAway(h.jobFile())); },
     1,
     [](EngineHarness&) { return std::vector<std::string>{"Failed to get the paper size code."}; },
     {},
     "",
     true},
    {"a page held open by a viewer",
     [](EngineHarness& h, Held& held) { held = holding(holdOpen(h.pagePath(0))); },
     0,
     [](EngineHarness& h) { return std::vector<std::string>{"Failed to delete EMF file" + h.pagePath(0)}; },
     {kPrinterA},
     "Quarterly report.pdf"},
    {"the spool PDF held open",
     [](EngineHarness& h, Held& held) { held = holding(holdOpen(h.spoolPdf())); },
     0,
     [](EngineHarness& h) { return std::vector<std::string>{systemText(h, ERROR_SHARING_VIOLATION)}; },
     {kPrinterA, kPrinterB},
     ""},
    {"the delivered PDF open in a viewer, numbering",
     [](EngineHarness& h, Held& held) {
         writeFile(h.pdfFolder() + "\\Quarterly report.pdf", "the last one");
         held = holding(holdOpen(h.pdfFolder() + "\\Quarterly report.pdf"));
     },
     0,
     none(),
     {kPrinterA, kPrinterB},
     "Quarterly report(1).pdf"},
    {"the delivered PDF open in a viewer, replacing",
     [](EngineHarness& h, Held& held) {
         h.setSetting("PDF File", "Overwrite", "1");
         writeFile(h.pdfFolder() + "\\Quarterly report.pdf", "the last one");
         held = holding(holdOpen(h.pdfFolder() + "\\Quarterly report.pdf"));
     },
     0,
     [](EngineHarness& h) {
         // The system's text for an old file in use, in its words for a shared or a denied access.
         for (const DWORD error : {DWORD(ERROR_SHARING_VIOLATION), DWORD(ERROR_ACCESS_DENIED)}) {
             if (h.messages() == std::vector<std::string>{systemText(h, error)}) {
                 return h.messages();
             }
         }
         return std::vector<std::string>{"the system's text for a file in use"};
     },
     {kPrinterA, kPrinterB},
     "Quarterly report(1).pdf"},
    {"the PDF folder missing",
     [](EngineHarness& h, Held&) { testing_support::removeTree(h.pdfFolder()); },
     0,
     [](EngineHarness& h) { return std::vector<std::string>{systemText(h, ERROR_PATH_NOT_FOUND)}; },
     {kPrinterA, kPrinterB},
     ""},
    {"the log file held open without write sharing",
     [](EngineHarness& h, Held& held) {
         logOn(h);
         h.system.clock = testing_support::makeLocalTime(2024, 9, 13, 4, 39, 2);
         testing_support::createFolders(h.logFolder());
         writeFile(h.logFolder() + "\\20240913.log", "");
         held = holding(holdOpen(h.logFolder() + "\\20240913.log"));
     },
     0,
     threeTimes("Log ファイルをオープンできません。"),
     {kPrinterA, kPrinterB},
     "Quarterly report.pdf"},
    {"the log folder blocked by a file",
     [](EngineHarness& h, Held&) {
         logOn(h);
         testing_support::createFolders(h.root / "ProgramData");
         writeFile(h.root / "ProgramData\\Tandora", "a file where the folder should be");
     },
     0,
     // A file of that name "exists", so the next step, the Log folder inside it, is the one that fails.
     threeTimes("Tandora\\Log フォルダーを作成できません。"),
     {kPrinterA, kPrinterB},
     "Quarterly report.pdf"},
    {"the saved properties locked away",
     [](EngineHarness& h, Held& held) {
         h.setSetting("Printers", "prop1", "1");
         const auto mode = testing_support::makeDevMode(kPrinterA);
         writeFile(h.settingsFolder() + "\\_Prop0", std::string(mode.begin(), mode.end()));
         held = holding(lockAway(h.settingsFolder() + "\\_Prop0"));
     },
     0,
     none(),
     {kPrinterA, kPrinterB},
     "Quarterly report.pdf"},
    {"the settings file locked away",
     [](EngineHarness& h, Held& held) { held = holding(lockAway(h.settingsFile())); },
     1,
     [](EngineHarness&) { return std::vector<std::string>{"Printer is not sellected."}; },
     {},
     "",
     true},
};

void PrintTo(const LockedCase& c, std::ostream* out) {
    *out << c.name;
}

class LockedAndMissing : public ::testing::TestWithParam<LockedCase> {};

TEST_P(LockedAndMissing, PrintWhatCanBePrintedAndSayWhatCouldNotBeDone) {
    const LockedCase& c = GetParam();
    EngineHarness h;
    h.writeSoundJob(2);
    Held held;
    c.arrange(h, held);
    for (const auto& file : held) {
        ASSERT_TRUE(file) << "the file could not be held";
    }
    const auto before = robustness::takeSnapshot(h);

    const int exitCode = h.run();

    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(h.messages(), c.messages(h));
    for (const char* printer : {kPrinterA, kPrinterB}) {
        const auto printed = h.printedPages(printer);
        if (c.printing.contains(printer)) {
            EXPECT_EQ(printed, std::vector<std::vector<std::string>>{before.jobPages}) << printer;
        } else if (!printed.empty()) {
            EXPECT_NE(printed[0], before.jobPages) << printer << " printed the whole job";
        }
    }
    if (c.deliveredAs.empty()) {
        EXPECT_TRUE(fileExists(h.spoolPdf())) << "the PDF left the spool folder";
    } else {
        EXPECT_TRUE(fileExists(h.pdfFolder() + "\\" + c.deliveredAs)) << c.deliveredAs;
    }
    EXPECT_EQ(fileExists(h.jobFile()), c.jobFileStays);
    held.clear();
    robustness::expectNothingLost(h, before, exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedAndMissing, ::testing::ValuesIn(kCases),
                         robustness::caseName<LockedCase>);

} // namespace
