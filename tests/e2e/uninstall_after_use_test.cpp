// The uninstaller after the product was really used: a job went through the spool folder, the
// engine ran and wrote its log, a PDF was delivered. The installation folder goes completely, no
// program of it keeps running, and what belongs to the user stays: settings, delivered PDF, job log.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "product_in_use.h"
#include "testing/installation.h"
#include "testing/temp_folder.h"

namespace {

class UninstallAfterUse : public e2e::ProductInUse {};

TEST_F(UninstallAfterUse, LeavesNoProgramFileBehindButKeepsTheUsersFiles) {
    const testing_support::TempFolder pdfFolder;
    writeSettings({"[Printers]", "Available1=1", "Printer1=", "[PDF File]", "yes=1",
                   "Folder=" + pdfFolder.path(), "SameName.PDF=1", "Overwrite=0", "[Interactive Mode]",
                   "Enable=0"});
    setJobLog(true);
    const e2e::JobLogTail log;
    const auto job = testing_support::submitJob("--pdf --name used");
    ASSERT_TRUE(testing_support::cleanRun(job)) << testing_support::describeRun(job);
    ASSERT_TRUE(testing_support::fileExists(pdfFolder / "used.pdf"));
    const std::string settingsBefore =
        testing_support::readFile(testing_support::userSettingsFolder() + "\\Tandi.ini");

    const auto run = testing_support::runUninstaller(installFolder());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    for (const auto& box : run.boxes) {
        ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
    }

    EXPECT_FALSE(testing_support::folderExists(installFolder()))
        << "left: " << testing::PrintToString(testing_support::folderEntries(installFolder()));
    for (const wchar_t* program : {L"Tandora.exe", L"Tnd3UI.exe", L"Formalto.exe", L"Quillet.exe"}) {
        EXPECT_TRUE(automation::processesNamed(program).empty()) << "still running";
    }
    EXPECT_TRUE(testing_support::fileExists(pdfFolder / "used.pdf"));
    EXPECT_TRUE(testing_support::fileExists(log.file()));
    EXPECT_EQ(testing_support::readFile(testing_support::userSettingsFolder() + "\\Tandi.ini"),
              settingsBefore);
}

} // namespace
