// A print group chosen in the settings window while a job prints: the real main dialog switches the
// working files in the middle of an engine run (between two pages of the first printer). The job must
// print as the settings said when it began, on the right printers with their saved properties, deliver
// its PDF where those settings said, and both groups must keep their own settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/robustness/engine_harness.h"
#include "testing/spooler_answers.h"
#include "window/resource.h"
#include "window/tests/main_dialog_fixture.h"

namespace {

using robustness::EngineHarness;
using robustness::kPrinterA;
using robustness::kPrinterB;
using testing_support::createFolders;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::writeFile;

constexpr int kPages = 3;

// A saved device mode for a printer, told apart by its print quality (a field the engine leaves alone).
std::string savedDevMode(const std::string& printer, short quality) {
    std::vector<BYTE> bytes = testing_support::makeDevMode(printer);
    DEVMODEA fields = testing_support::devModeFields(bytes);
    fields.dmPrintQuality = quality;
    fields.dmFields |= DM_PRINTQUALITY;
    std::memcpy(bytes.data(), &fields, sizeof(fields));
    return std::string(bytes.begin(), bytes.end());
}

short qualityOf(const std::vector<BYTE>& devMode) {
    return testing_support::devModeFields(devMode).dmPrintQuality;
}

// The working files are group "Office": printers A and B, B with saved properties of quality 111, PDFs
// into the harness's PDF folder. Group "Home" prints on B alone with other saved properties and another
// PDF folder; its _Prop1 (quality 333) is what a job that mixed the groups would give printer B.
class GroupSwitchWhilePrinting : public window_tests::MainDialogTest {
protected:
    void SetUp() override {
        MainDialogTest::SetUp();
        // The window and the engine share one settings folder.
        shell.folders[CSIDL_APPDATA] = h.root / "AppData\\Roaming";
        spooler.printers = std::vector<std::string>{kPrinterA, kPrinterB};
        spooler.defaultPrinter = std::optional<std::string>(kPrinterA);

        h.setSetting("Printers", "prop2", "1");
        h.setSetting("Print Group", "Current Selected", "Office");
        writeFile(h.settingsFolder() + "\\_Prop1", kOfficeProp1);
        createFolders(officeFolder());
        createFolders(homeFolder());
        writeFile(homeFolder() + "\\Tandi.ini", homeSettings());
        writeFile(homeFolder() + "\\_Prop0", kHomeProp0);
        writeFile(homeFolder() + "\\_Prop1", kHomeProp1);
        createFolders(homePdfFolder());

        h.writeSoundJob(kPages);
    }

    [[nodiscard]] std::string officeFolder() const { return h.settingsFolder() + "\\Office"; }
    [[nodiscard]] std::string homeFolder() const { return h.settingsFolder() + "\\Home"; }
    [[nodiscard]] std::string homePdfFolder() const { return h.root / "HomePDF"; }
    [[nodiscard]] std::string homeSettings() const {
        return "[Printers]\r\nPrinter1=" + std::string(kPrinterB) +
               "\r\nAvailable1=1\r\nprop1=1\r\nAvailable2=0\r\nprop2=1\r\n[PDF File]\r\nyes=1\r\nFolder=" +
               homePdfFolder() + "\r\nSameName.PDF=1\r\n[Print Group]\r\nCurrent Selected=Home\r\n";
    }

    // Chooses group "Home" in the window when printer A is about to start the page `atPage` (from 1).
    void switchGroupAt(int atPage) {
        h.printing.onCall = [this, atPage, started = 0](const testing_support::PrintCall& call) mutable {
            if (call.function == "StartPage" && call.printer == kPrinterA && ++started == atPage) {
                choose(IDC_PRINT_GROUP, "Home");
            }
        };
    }

    const std::string kOfficeProp1 = savedDevMode(kPrinterB, 111);
    const std::string kHomeProp0 = savedDevMode(kPrinterB, 222);
    const std::string kHomeProp1 = savedDevMode(kPrinterB, 333);
    EngineHarness h;
};

TEST_F(GroupSwitchWhilePrinting, TheJobPrintsAsItBeganAndBothGroupsKeepTheirSettings) {
    open();
    const auto before = robustness::takeSnapshot(h);
    switchGroupAt(2);

    const int exitCode = h.run("a group switch while the job prints");

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(h.messages().empty());
    EXPECT_TRUE(takeBoxes().empty());
    // Each printer of the job's settings printed every page once; B with Office's saved properties.
    for (const char* printer : {kPrinterA, kPrinterB}) {
        const auto printed = h.printedPages(printer);
        ASSERT_EQ(printed.size(), 1u) << printer;
        EXPECT_EQ(printed[0], before.jobPages) << printer;
    }
    for (const auto& document : h.printing.documentsOf(kPrinterB)) {
        for (const auto& page : document.pages) {
            EXPECT_EQ(qualityOf(page.devMode), 111) << page.metafile;
        }
    }
    // The PDF went where the job's settings said.
    EXPECT_TRUE(fileExists(h.pdfFolder() + "\\Quarterly report.pdf"));
    EXPECT_FALSE(fileExists(homePdfFolder() + "\\Quarterly report.pdf"));
    robustness::expectNothingLost(h, before, exitCode);

    // The window switched: Home's files are the working files, Office's are kept in its folder.
    EXPECT_EQ(readFile(h.settingsFolder() + "\\_Prop0"), kHomeProp0);
    EXPECT_EQ(readFile(h.settingsFolder() + "\\_Prop1"), kHomeProp1);
    EXPECT_NE(readFile(h.settingsFile()).find("Current Selected=Home"), std::string::npos);
    EXPECT_EQ(readFile(officeFolder() + "\\_Prop1"), kOfficeProp1);
    EXPECT_FALSE(fileExists(officeFolder() + "\\_Prop0"));
    const std::string office = readFile(officeFolder() + "\\Tandi.ini");
    EXPECT_NE(office.find(std::string("Printer2=") + kPrinterB), std::string::npos) << office;
    EXPECT_NE(office.find("Folder=" + h.pdfFolder()), std::string::npos) << office;
    EXPECT_EQ(readFile(homeFolder() + "\\Tandi.ini"), homeSettings());
    EXPECT_EQ(readFile(homeFolder() + "\\_Prop1"), kHomeProp1);
}

// A job that starts while the window is switching (it has replaced the settings file, not yet the saved
// properties files) waits for the switch and prints by the group after it, whole: printer B alone in
// slot 1, with Home's _Prop0.
TEST_F(GroupSwitchWhilePrinting, AJobStartingDuringASwitchPrintsByTheGroupAfterIt) {
    std::promise<void> engineReads;
    std::promise<void> held;
    std::thread window([&] {
        const HANDLE switching = ::CreateMutexA(nullptr, TRUE, "Tnd3WorkingFiles");
        writeFile(h.settingsFile(), homeSettings());
        held.set_value();
        // Bounded: an engine that never asks for the mutex reads the half-switched files meanwhile.
        (void)engineReads.get_future().wait_for(std::chrono::seconds(10));
        ::Sleep(100);
        writeFile(h.settingsFolder() + "\\_Prop0", kHomeProp0);
        writeFile(h.settingsFolder() + "\\_Prop1", kHomeProp1);
        ::ReleaseMutex(switching);
        ::CloseHandle(switching);
    });
    EXPECT_EQ(held.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    h.system.onCreateMutex = [&, told = false](const std::string& name) mutable {
        if (name == "Tnd3WorkingFiles" && !told) {
            told = true;
            engineReads.set_value();
        }
    };
    const auto before = robustness::takeSnapshot(h);

    const int exitCode = h.run("a job starting during a group switch");
    window.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(h.messages().empty());
    EXPECT_TRUE(h.printedPages(kPrinterA).empty());
    const auto printed = h.printedPages(kPrinterB);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], before.jobPages);
    for (const auto& document : h.printing.documentsOf(kPrinterB)) {
        for (const auto& page : document.pages) {
            EXPECT_EQ(qualityOf(page.devMode), 222) << page.metafile;
        }
    }
    EXPECT_TRUE(fileExists(homePdfFolder() + "\\Quarterly report.pdf"));
}

} // namespace
