// Real clients nobody on this project wrote print into "Tandora": an IPP client over a loopback
// address, Wine's own notepad, and the lp of a second local user, whose job runs as that user in that
// user's Wine prefix with that user's slots; jobs of users without a Tandora set-up are held.
#include <gtest/gtest.h>

#include <windows.h>

#include "testing/temp_folder.h"
#include "testing/unix_command.h"
#include "virtual_printer.h"

namespace {

using namespace std::chrono_literals;
using e2e::PrintedJob;
using testing_support::shellQuote;
using testing_support::unixPath;

std::string script(const std::string& name) {
    return shellQuote(std::string(TND_SOURCE_DIR) + "/scripts/" + name) + " " +
           shellQuote(unixPath(testing_support::buildTree()));
}

class VirtualPrinterClients : public e2e::VirtualPrinter {};

TEST_F(VirtualPrinterClients, AnIppClientsPrintJobReachesEverySlotPrinter) {
    const Snapshot before = snapshot();
    std::string output;
    ASSERT_EQ(send("port=$(cat " + shellQuote(unixPath(testing_support::buildTree()) + "/cups/ipp-port") +
                       ") && ipptool -tv -f " + shellQuote(document("letter.pdf")) +
                       " -d filetype=application/pdf ipp://127.0.0.1:$port/printers/Tandora "
                       "/usr/share/cups/ipptool/print-job.test",
                   &output),
              0)
        << output;
    EXPECT_NE(output.find("[PASS]"), std::string::npos) << output;
    const PrintedJob job = awaitJobs(before);
    for (const std::string& printer : slotPrinters()) {
        const std::string& pdf = job.printed.at(printer);
        ASSERT_FALSE(pdf.empty()) << printer << " printed nothing";
        EXPECT_NE(testing_support::pdfText(pdf).find("Letter document, page 2"), std::string::npos)
            << printer;
    }
}

TEST_F(VirtualPrinterClients, WinesNotepadPrintsToTandoraAsTheDefaultPrinter) {
    testing_support::TempFolder folder;
    const std::string note = folder / "note.txt";
    testing_support::writeFile(note, "Printed from Wine's notepad into Tandora.\r\n");
    ASSERT_EQ(send("lpadmin -d Tandora"), 0);
    const Snapshot before = snapshot();
    std::string commandLine = "notepad.exe /p \"" + note + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          nullptr, &startup, &process);
    // Notepad asks with the common Print dialog, whose OK prints to the default printer.
    const HWND print =
        started ? automation::waitForWindow({L"Print", L"#32770", process.dwProcessId}, 30s) : nullptr;
    if (print != nullptr) {
        ::PostMessageW(print, WM_COMMAND, IDOK, 0);
    }
    const PrintedJob job = print != nullptr ? awaitJobs(before) : PrintedJob{};
    // Notepad stays open after printing.
    for (const HWND window : automation::topLevelWindows({L"", L"", process.dwProcessId})) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (started) {
        if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
            ::TerminateProcess(process.hProcess, 1);
        }
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    send("lpadmin -d Tnd-PDF-A");
    ASSERT_TRUE(started);
    ASSERT_NE(print, nullptr) << "notepad showed no Print dialog";
    // Notepad's page (its text in a font Wine's printer driver draws as glyph pictures) arrives under
    // the document's name on every printer, and is not blank.
    for (const std::string& printer : slotPrinters()) {
        const std::string& pdf = job.printed.at(printer);
        ASSERT_FALSE(pdf.empty()) << printer << " printed nothing";
        const std::string title = testing_support::infoField(testing_support::pdfInfo(pdf), "Title");
        EXPECT_NE(title.find("note"), std::string::npos) << printer << ": " << title;
    }
    // Against a blank A4 page (the test document's last), on the A4 printer.
    EXPECT_GT(pageDifference(document("mixed.pdf"), 4, job.printed.at("Tnd-PDF-A"), 1, 0), 0.005);
}

// The second user prints on Tnd-PDF-B and Tnd-PDF-C, printers no slot of the test's user has.
TEST_F(VirtualPrinterClients, ASecondUsersJobRunsAsThatUserWithThatUsersSlots) {
    std::string output;
    ASSERT_EQ(testing_support::runUnix(script("other-user.sh") + " tnd-second setup Tnd-PDF-B Tnd-PDF-C",
                                       &output, 300s),
              0)
        << output;
    const auto folderOf = [](const char* printer) { return testing_support::cupsOutputFolder(printer); };
    const auto beforeB = testing_support::pdfFiles(folderOf("Tnd-PDF-B"));
    const auto beforeC = testing_support::pdfFiles(folderOf("Tnd-PDF-C"));
    const Snapshot before = snapshot();
    ASSERT_EQ(send(script("other-user.sh") + " tnd-second run lp -d Tandora -t 'Second user job' " +
                       shellQuote(document("letter.pdf")),
                   &output),
              0)
        << output;
    const auto printedB = testing_support::waitForNewPdf(folderOf("Tnd-PDF-B"), beforeB, 180s);
    const auto printedC = testing_support::waitForNewPdf(folderOf("Tnd-PDF-C"), beforeC, 60s);
    ASSERT_TRUE(printedB && printedC) << "the second user's printers printed nothing";
    // The printers' files belong to whoever printed them: the engine ran as the second user.
    for (const std::string& pdf : {*printedB, *printedC}) {
        std::string owner;
        testing_support::runUnix("stat -c %U " + shellQuote(unixPath(pdf)), &owner);
        EXPECT_EQ(owner, "tnd-second\n") << pdf;
        EXPECT_EQ(testing_support::pdfPageCount(pdf), 2);
    }
    for (const std::string& printer : slotPrinters()) {
        EXPECT_TRUE(newPdfs(before, printer).empty()) << printer << " printed the second user's job";
    }
    testing_support::runUnix(script("other-user.sh") + " tnd-second run /usr/lib/wine/wineserver -k");
}

struct HeldCase {
    const char* what;
    const char* prepare;  // other-user.sh arguments after the build tree, or empty
    const char* lpPrefix; // how the job is sent
    const char* expected; // in the job's state message
};

TEST_F(VirtualPrinterClients, JobsOfUsersWithoutTandoraAreHeldWithTheReason) {
    const HeldCase cases[] = {
        {"a local user without a set-up", "tnd-nosetup account", "{other} tnd-nosetup run lp",
         "Tandora is not set up for user tnd-nosetup"},
        {"a user name without an account here", "", "lp -U tnd-nobody-here",
         "user tnd-nobody-here has no account on this machine"},
    };
    for (const HeldCase& c : cases) {
        std::string output;
        if (*c.prepare != '\0') {
            ASSERT_EQ(testing_support::runUnix(script("other-user.sh") + " " + c.prepare, &output), 0)
                << output;
        }
        std::string sender = c.lpPrefix;
        if (sender.rfind("{other}", 0) == 0) {
            sender = script("other-user.sh") + sender.substr(7);
        }
        ASSERT_EQ(send(sender + " -d Tandora " + shellQuote(document("letter.pdf")), &output), 0)
            << c.what << output;
        const std::string jobId = jobIdOf(output);
        EXPECT_TRUE(waitForJobStatus(jobId, c.expected)) << c.what << ": " << jobStatus(jobId);
        EXPECT_NE(jobStatus(jobId).find("held"), std::string::npos) << c.what << ": " << jobStatus(jobId);
        send("cancel " + jobId);
        EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty()) << c.what;
    }
}

} // namespace
