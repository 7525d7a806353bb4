// The Application page of the virtual printer's printing preferences decides which program the driver
// starts for every job: a user changes it in the sheet of the installed plug-in, and the next job
// submitted starts what the page now says (or nothing, or still the engine when the user cancelled).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "driverui/resource.h"
#include "platform/text.h"
#include "product_in_use.h"
#include "testing/program.h"
#include "testing/registry_tree.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kPreferencesCaption[] = L"Tandora Printing Preferences";

class ApplicationPage : public e2e::ProductInUse {
protected:
    // Emptying the spool folder first means the job file a test reads belongs to its own job. The
    // settings make the engine write PDFs into pdfFolder and keep interactive mode off, so nothing
    // waits for a Print press.
    void SetUp() override {
        ProductInUse::SetUp();
        for (const std::string& name : testing_support::folderEntries(spoolFolder())) {
            ::DeleteFileA((spoolFolder() + "\\" + name).c_str());
        }
        writeSettings({"[Printers]", "Available1=1", "Printer1=", "[PDF File]", "yes=1",
                       "Folder=" + pdfFolder.path(), "SameName.PDF=1", "Overwrite=0", "[Interactive Mode]",
                       "Enable=0"});
        // Inherited by the submitter, and from it by the stand-in program.
        ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", recorded.c_str());
    }
    // Clearing the variable keeps later submitters from inheriting the recording file of this
    // test.
    void TearDown() override { ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", nullptr); }

    // Opens the printing preferences, lets `edit` act on the Application page, then presses the sheet's
    // OK or Cancel. The page shows first what is configured now; that text comes back.
    std::wstring editApplicationPage(const std::function<void(HWND page)>& edit, int closingButton) {
        automation::Program preferences;
        EXPECT_TRUE(preferences.start(automation::siblingCommand("tnd-printing-preferences.exe"), true));
        const HWND sheet =
            automation::waitForWindow({kPreferencesCaption, L"#32770", preferences.processId()}, 30s);
        // shown stays empty when the sheet or its page did not appear.
        std::wstring shown;
        if (sheet != nullptr) {
            const auto pages = automation::childWindows(sheet, {L"Application", L"#32770"});
            EXPECT_EQ(pages.size(), 1u) << "the sheet has one Application page";
            if (!pages.empty()) {
                // The edit box is read before edit() changes it, so the returned text is what the
                // page loaded.
                shown = automation::controlText(pages.front(), IDC_APP_EXE_EDIT);
                edit(pages.front());
            }
            // The sheet is closed even when no page was found, so the preferences program can end
            // and the exit checks below still run.
            EXPECT_TRUE(automation::postClick(sheet, closingButton));
        } else {
            ADD_FAILURE() << "the printing preferences did not appear: " << preferences.output();
        }
        EXPECT_TRUE(preferences.waitForExit(30s));
        EXPECT_EQ(preferences.exitCode(), 0u) << preferences.output();
        // Any message box that preferences.boxes() reports for the preferences program fails the
        // test, whatever its text.
        for (const auto& box : preferences.boxes()) {
            ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
        }
        return shown;
    }

    std::string installedEngine() const { return installFolder() + "\\Tandora.exe"; }

    // The pages save to the user's hive: what the user had there is set aside for the test.
    testing_support::SetAsideKey userSettings{HKEY_CURRENT_USER, L"Software\\Ombrix\\Tandora"};
    testing_support::TempFolder pdfFolder;
    testing_support::TempFolder scratch;
    // recorded is declared after scratch, so scratch already exists when its path is built.
    std::string recorded = scratch / "arguments.txt";
    std::string standIn = automation::programFolder() + "\\tnd-record-arguments.exe";
};

// Returns the text from "started: " up to the next carriage return. For example, "started:
// \"a.exe\" \"b.job\"\r\n" gives "started: \"a.exe\" \"b.job\"". Without a carriage return, find
// gives npos and substr takes the rest of the output.
std::string startedLine(const testing_support::SubmittedJob& job) {
    const size_t start = job.submitterOutput.find("started: ");
    return start == std::string::npos
               ? std::string()
               : job.submitterOutput.substr(start, job.submitterOutput.find('\r', start) - start);
}

// Skips the five characters of "job: ". For example, "job: C:\\spool\\1.job\r\n" gives
// "C:\\spool\\1.job". With no carriage return after it, the length wraps to a huge value and
// substr keeps the rest of the output.
std::string jobFileOf(const testing_support::SubmittedJob& job) {
    const size_t start = job.submitterOutput.find("job: ");
    return start == std::string::npos
               ? std::string()
               : job.submitterOutput.substr(start + 5, job.submitterOutput.find('\r', start) - start - 5);
}

TEST_F(ApplicationPage, AnotherProgramChosenThereIsStartedWithTheJobFile) {
    const std::wstring shown = editApplicationPage(
        [&](HWND page) {
            EXPECT_EQ(automation::checkState(page, IDC_APP_ENABLE), BST_CHECKED);
            EXPECT_TRUE(automation::setEditText(page, IDC_APP_EXE_EDIT, platform::widen(standIn, CP_ACP)));
        },
        IDOK);
    EXPECT_EQ(platform::narrow(shown, CP_ACP), installedEngine())
        << "the page shows the installation's engine";

    const auto job = testing_support::submitJob("--name \"Application page\"");
    EXPECT_EQ(job.submitterExitCode, 0u) << testing_support::describeRun(job);
    const std::string jobFile = jobFileOf(job);
    ASSERT_FALSE(jobFile.empty()) << job.submitterOutput;
    // Both the chosen program and the job file are quoted on the started line.
    EXPECT_EQ(startedLine(job), "started: \"" + standIn + "\" \"" + jobFile + "\"");
    ASSERT_TRUE(automation::waitUntil([&] { return testing_support::fileExists(recorded); }, 30s));
    // The file must hold exactly the job file followed by one newline, which shows that it was the
    // only argument.
    EXPECT_EQ(testing_support::readFile(recorded), jobFile + "\n") << "the job file is the one argument";
    // An empty PDF folder shows the engine made no PDF, since the settings send its output there.
    EXPECT_EQ(testing_support::folderEntries(pdfFolder.path()), std::vector<std::string>{})
        << "the engine did not run";
}

TEST_F(ApplicationPage, SwitchedOffThereNothingIsStartedAndTheJobWaits) {
    editApplicationPage([](HWND page) { EXPECT_TRUE(automation::setChecked(page, IDC_APP_ENABLE, false)); },
                        IDOK);

    const auto job = testing_support::submitJob("--name \"Application page\"");
    EXPECT_EQ(job.submitterExitCode, 0u) << testing_support::describeRun(job);
    EXPECT_NE(job.submitterOutput.find("started: no"), std::string::npos) << job.submitterOutput;
    EXPECT_NE(job.submitterOutput.find("the post-converter is off"), std::string::npos)
        << job.submitterOutput;
    EXPECT_FALSE(job.engineStarted);
    const std::string jobFile = jobFileOf(job);
    // The job file must both be reported and still exist: with the post-converter off, nothing
    // consumed it.
    EXPECT_TRUE(!jobFile.empty() && testing_support::fileExists(jobFile))
        << "the job waits in the spool folder";
}

TEST_F(ApplicationPage, ACancelledChangeLeavesTheEngineInCharge) {
    editApplicationPage(
        [&](HWND page) {
            EXPECT_TRUE(automation::setEditText(page, IDC_APP_EXE_EDIT, platform::widen(standIn, CP_ACP)));
        },
        IDCANCEL);

    const auto job = testing_support::submitJob("--name \"Application page\"");
    ASSERT_TRUE(testing_support::cleanRun(job)) << testing_support::describeRun(job);
    // Paths are compared without case, since Windows paths may differ in letter case only.
    EXPECT_TRUE(::lstrcmpiA(job.engineProgram.c_str(), installedEngine().c_str()) == 0) << job.engineProgram;
    // The PDF is named after the job's --name, as SameName.PDF=1 is set in SetUp.
    EXPECT_TRUE(testing_support::fileExists(pdfFolder / "Application page.pdf"));
    EXPECT_FALSE(testing_support::fileExists(recorded));
}

} // namespace
