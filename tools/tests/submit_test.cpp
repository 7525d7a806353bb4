// Submitting a job in this process against a registry root and installation folder of the test's own:
// what lands in the spool folder, which program is started with which command line, and every bad
// input with its message and exit code, leaving nothing behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/job_description.h"
#include "testing/fake_system.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"
#include "tools/submitter/submit.h"

namespace {

using submitter::SubmitOptions;
using submitter::SubmitReport;

// Records the programs started instead of starting them.
class ProcessRecordingSystem : public testing_support::FakeSystem {
public:
    // Runs submitter::submitJob in this process against a TempFolder installation and a test
    // registry root, with ProcessRecordingSystem recording each CreateProcessA call instead of
    // starting anything. The Submit fixture creates the spool folder, stores the installation
    // directory, turns on the post-converter under HKEY_LOCAL_MACHINE pointing at Tandora.exe, and
    // fixes the fake clock. Tests then change registry values, SubmitOptions and the fake's
    // failure settings. They inspect the SubmitReport, the spool folder's entries and the recorded
    // command lines. Tests that submit more than once give each job its own name, because a name
    // already in the spool folder is refused.
    struct Start {
        std::string commandLine;
        std::string currentDirectory;
    };
    // Every call is appended, failed ones included, so the retry test can count attempts.
    std::vector<Start> starts;
    // Consumed from the front; once it is empty, failWith decides every later start.
    std::deque<DWORD> failFirst; // the errors of the first starts, one each
    // ERROR_SUCCESS lets starts succeed; any other value fails every start left after failFirst.
    DWORD failWith = ERROR_SUCCESS;

    BOOL CreateProcessA(LPCSTR, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD,
                        LPVOID, LPCSTR currentDirectory, LPSTARTUPINFOA,
                        LPPROCESS_INFORMATION information) override {
        // A null current directory is stored as an empty string, so tests compare plain strings.
        starts.push_back({commandLine, currentDirectory != nullptr ? currentDirectory : ""});
        // Example: failFirst {ERROR_INTERNAL_ERROR} with failWith ERROR_SUCCESS fails the first
        // start and lets the second succeed.
        const DWORD error = failFirst.empty() ? failWith : failFirst.front();
        if (!failFirst.empty()) {
            failFirst.pop_front();
        }
        // The code is left in the thread's last error, so the code under test reads it with
        // GetLastError as after a real failed start.
        if (error != ERROR_SUCCESS) {
            ::SetLastError(error);
            return FALSE;
        }
        *information = PROCESS_INFORMATION{};
        // Success hands back a zeroed PROCESS_INFORMATION: no handles and no ids.
        return TRUE;
    }
};

class Submit : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so root must come before installation, which
    // is built from it.
    testing_support::TempFolder root;
    testing_support::TestRegistryRoot registry;
    ProcessRecordingSystem system;
    // A blank in the path: the job description file's path must be quoted for the engine.
    std::string installation = root / "Program Files\\Tandora";
    // spool and engine are derived from installation and must stay declared after it.
    std::string spool = installation + "\\Output";
    std::string engine = installation + "\\Tandora.exe";

    void SetUp() override {
        testing_support::createFolders(spool);
        registry.setInstallationDirectory(installation);
        enablePostConverter(HKEY_LOCAL_MACHINE, std::wstring(engine.begin(), engine.end()));
        // The fake clock is fixed, so every run sees the same local time.
        system.clock = testing_support::makeLocalTime(2026, 12, 24, 9, 30, 0);
    }

    // transferMode defaults to 0; the test for a refused handover shows that 2 is not accepted.
    void enablePostConverter(HKEY hive, const std::wstring& executable, DWORD transferMode = 0) {
        registry.setNumber(hive, L"Application\\Postconverter", L"Enabled", 1);
        registry.setText(hive, L"Application\\Postconverter", L"Executable File", executable);
        registry.setNumber(hive, L"Application\\Postconverter", L"Transfer Mode", transferMode);
    }

    // Every call gives job1, so a test that submits twice must rename the job or the second is
    // refused as taken.
    [[nodiscard]] SubmitOptions options() const {
        SubmitOptions options;
        options.registryRoot = registry.key();
        options.jobName = "job1";
        return options;
    }

    // Tests compare this list exactly, so both the names and their order count.
    [[nodiscard]] std::vector<std::string> spoolFiles() const {
        return testing_support::folderEntries(spool);
    }
};

TEST_F(Submit, TheSampleBecomesACompleteJobAndTheEngineIsStartedWithItsQuotedPath) {
    const SubmitReport report = submitJob(options(), system);
    EXPECT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.jobFile, spool + "\\job1.ini");
    EXPECT_EQ(report.pages, 3u);
    EXPECT_EQ(report.pdfFile, "") << "the PDF converter is not on";
    EXPECT_EQ(spoolFiles(),
              (std::vector<std::string>{"job1.ini", "job1_p001.emf", "job1_p002.emf", "job1_p003.emf"}));

    ASSERT_EQ(system.starts.size(), 1u);
    // Both the engine and the job description file are quoted, because installation contains a
    // blank in "Program Files".
    EXPECT_EQ(system.starts[0].commandLine, "\"" + engine + "\" \"" + spool + "\\job1.ini\"");
    EXPECT_EQ(system.starts[0].currentDirectory, installation);
    EXPECT_EQ(report.commandLine, system.starts[0].commandLine);

    const engine::JobHeader header = engine::readJobHeader(report.jobFile);
    EXPECT_EQ(header.documentName, "Tandora sample document");
    EXPECT_EQ(header.paperCode, DMPAPER_A4);
    EXPECT_EQ(header.pageCount, 3);
    // readPageFile takes a zero-based index: 2 names the third page, job1_p003.emf.
    EXPECT_EQ(engine::readPageFile(report.jobFile, 2), spool + "\\job1_p003.emf");
}

TEST_F(Submit, PdfFollowsTheConverterSettingUnlessTheOptionSaysOtherwise) {
    struct Case {
        const char* label;
        DWORD converterEnabled;
        SubmitOptions::Pdf pdf;
        bool expected;
    };
    // Cases get job1 to job4, since a second job1 would be refused as already in the spool folder.
    int job = 0;
    for (const Case& c : {Case{"on", 1, SubmitOptions::Pdf::AsConfigured, true},
                          Case{"off", 0, SubmitOptions::Pdf::AsConfigured, false},
                          Case{"forced", 0, SubmitOptions::Pdf::Always, true},
                          Case{"refused", 1, SubmitOptions::Pdf::Never, false}}) {
        SCOPED_TRACE(c.label);
        // The PDF converter's switch is a separate key from the post-converter's and is rewritten
        // for each case.
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", c.converterEnabled);
        SubmitOptions asked = options();
        // AsConfigured follows the registry switch; Always and Never override it in either
        // direction, as the "forced" and "refused" cases show.
        asked.pdf = c.pdf;
        asked.jobName = "job" + std::to_string(++job);
        const SubmitReport report = submitJob(asked, system);
        EXPECT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
        const std::string pdf = spool + "\\" + asked.jobName + ".pdf";
        EXPECT_EQ(testing_support::fileExists(pdf), c.expected);
        EXPECT_EQ(report.pdfFile, c.expected ? pdf : "");
        // Beside the job description file with its base name, where the engine looks for it.
        EXPECT_EQ(engine::jobPdfPath(report.jobFile), pdf);
    }
}

TEST_F(Submit, ATextFileWithItsNamePaperAndCopies) {
    const std::string document = root / "minutes of meeting.txt";
    // The form feed starts a second page, so this text yields two pages.
    testing_support::writeFile(document, "Minutes\r\n\fSecond page\r\n");
    SubmitOptions asked = options();
    asked.documentFile = document;
    asked.paper = "letter";
    asked.copies = 2;
    // Page numbers here are one-based: {2} makes the second page landscape.
    asked.landscapePages = {2};
    const SubmitReport report = submitJob(asked, system);
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.pages, 2u);
    const engine::JobHeader header = engine::readJobHeader(report.jobFile);
    EXPECT_EQ(header.documentName, "minutes of meeting.txt");
    EXPECT_EQ(header.paperCode, DMPAPER_LETTER);
    const engine::JobPaper paper = engine::readJobPaper(report.jobFile);
    EXPECT_EQ(paper.formName, "Letter");
    // Tenths of a millimetre: Letter's 215.9 mm is 2159.
    EXPECT_EQ(paper.paperWidth, 2159);
    EXPECT_EQ(paper.copies, 2);

    // An explicit documentName replaces the file name in the header; job2 avoids the name job1,
    // which is already taken.
    asked.documentName = L"Board minutes";
    asked.jobName = "job2";
    EXPECT_EQ(engine::readJobHeader(submitJob(asked, system).jobFile).documentName, "Board minutes");
}

TEST_F(Submit, ThePostConverterSettingsDecideWhatStarts) {
    // The current user's settings come before the local machine's; references are expanded.
    ::SetEnvironmentVariableA("TND_TEST_ENGINE_FOLDER", installation.c_str());
    enablePostConverter(HKEY_CURRENT_USER, L"%TND_TEST_ENGINE_FOLDER%\\Other Engine.exe");
    SubmitReport report = submitJob(options(), system);
    EXPECT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    ASSERT_EQ(system.starts.size(), 1u);
    EXPECT_EQ(system.starts[0].commandLine,
              "\"" + installation + "\\Other Engine.exe\" \"" + spool + "\\job1.ini\"");

    // Turning off only the current user's Enabled value is enough to keep the machine's enabled
    // engine from starting.
    registry.setNumber(HKEY_CURRENT_USER, L"Application\\Postconverter", L"Enabled", 0);
    SubmitOptions second = options();
    second.jobName = "job2";
    report = submitJob(second, system);
    EXPECT_EQ(report.exitCode, drivercore::kSubmitted);
    EXPECT_EQ(report.notes,
              std::vector<std::string>{"the post-converter is off; the job waits in the spool folder"});
    // The count stays at the single start from the first submission.
    EXPECT_EQ(system.starts.size(), 1u) << "nothing started";
    EXPECT_TRUE(testing_support::fileExists(spool + "\\job2.ini"));
}

TEST_F(Submit, AJobThatCannotBeHandedOverIsCompleteAndWaits) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"transfer mode", [&] { enablePostConverter(HKEY_CURRENT_USER, L"C:\\engine.exe", 2); },
         "the post-converter's transfer mode 2 is not one Tandora knows; the job waits in the spool folder"},
        {"no program", [&] { enablePostConverter(HKEY_CURRENT_USER, L""); },
         "the post-converter has no Executable File; the job waits in the spool folder"},
        {"start fails",
         [&] {
             enablePostConverter(HKEY_CURRENT_USER, L"C:\\engine.exe");
             // An empty failFirst with failWith set makes every start fail; ERROR_FILE_NOT_FOUND
             // is not retried, so this is one start.
             system.failWith = ERROR_FILE_NOT_FOUND;
         },
         "cannot start the post-converter C:\\engine.exe: "},
    };
    int job = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Arrangements carry over to later cases; this does no harm because each case rewrites the
        // same current-user values and the failing start comes last.
        c.arrange();
        SubmitOptions asked = options();
        asked.jobName = "job" + std::to_string(++job);
        const SubmitReport report = submitJob(asked, system);
        EXPECT_EQ(report.exitCode, drivercore::kNotStarted);
        // The start failure's message goes on with the system's reason after the colon, so only
        // the prefix is compared.
        EXPECT_EQ(report.error.rfind(c.error, 0), 0u) << report.error;
        EXPECT_EQ(report.jobFile, spool + "\\" + asked.jobName + ".ini");
        // Even when the handover fails, the job is written in full and its header still counts
        // three pages.
        EXPECT_EQ(engine::readJobHeader(report.jobFile).pageCount, 3);
    }
}

// Wine now and then loses a new process before it runs and says "Internal error"; only that failure
// is worth another start, and never more than three in all.
TEST_F(Submit, AStartLostBeforeTheProgramRanIsTriedAgain) {
    struct Case {
        const char* label;
        std::deque<DWORD> failFirst;
        DWORD failWith;
        size_t starts;
        int exitCode;
    };
    // Traced: "lost once" fails one start and succeeds on the second, giving 2 starts. "Lost every
    // time" stops at 3 starts with kNotStarted. ERROR_ACCESS_DENIED is not retried, giving 1
    // start.
    const std::vector<Case> cases = {
        {"lost once", {ERROR_INTERNAL_ERROR}, ERROR_SUCCESS, 2, 0},
        {"lost twice", {ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR}, ERROR_SUCCESS, 3, 0},
        {"lost every time", {}, ERROR_INTERNAL_ERROR, 3, drivercore::kNotStarted},
        {"another error", {}, ERROR_ACCESS_DENIED, 1, drivercore::kNotStarted},
    };
    int job = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // starts is cleared so each case counts only its own submission's starts.
        system.starts.clear();
        system.failFirst = c.failFirst;
        system.failWith = c.failWith;
        SubmitOptions asked = options();
        asked.jobName = "retry" + std::to_string(++job);
        const SubmitReport report = submitJob(asked, system);
        EXPECT_EQ(report.exitCode, c.exitCode) << report.error;
        EXPECT_EQ(system.starts.size(), c.starts);
        EXPECT_TRUE(testing_support::fileExists(report.jobFile)) << "the job waits either way";
    }
}

TEST_F(Submit, BadInputIsRefusedWithAClearMessageAndNothingInTheSpoolFolder) {
    struct Case {
        const char* label;
        std::function<void(SubmitOptions&)> change;
        int exitCode;
        std::string error;
    };
    // missing.txt is never created, so reading it fails with a system reason.
    const std::string missing = root / "missing.txt";
    const std::vector<Case> cases = {
        {"missing document", [&](SubmitOptions& o) { o.documentFile = missing; }, drivercore::kBadInput,
         "cannot read the document " + missing + ": "},
        {"folder as document", [&](SubmitOptions& o) { o.documentFile = root.path(); }, drivercore::kBadInput,
         "cannot read the document " + root.path() + ": "},
        {"unknown paper", [](SubmitOptions& o) { o.paper = "A6"; }, drivercore::kBadInput,
         "unknown paper \"A6\"; known papers: A3, A4, A5, B4, B5, Letter, Legal, Postcard"},
        {"no copies", [](SubmitOptions& o) { o.copies = 0; }, drivercore::kBadInput,
         "copies must be 1 to 9999"},
        {"escaping job name", [](SubmitOptions& o) { o.jobName = "..\\..\\job"; }, drivercore::kBadInput,
         "a job name has 1 to 64 letters, digits, \"-\" and \"_\": ..\\..\\job"},
        {"not installed", [](SubmitOptions& o) { o.registryRoot = "Software\\Ombrix\\NotThere"; },
         drivercore::kNotInstalled,
         "Tandora is not installed: HKEY_LOCAL_MACHINE\\Software\\Ombrix\\NotThere has no \"Installation "
         "Directory\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SubmitOptions asked = options();
        c.change(asked);
        const SubmitReport report = submitJob(asked, system);
        EXPECT_EQ(report.exitCode, c.exitCode);
        EXPECT_EQ(report.error.substr(0, c.error.size()), c.error);
        // When the expected prefix ends in a blank, the real message must be longer and carry the
        // system's reason after it; otherwise any length passes.
        EXPECT_GT(report.error.size(), c.error.back() == ' ' ? c.error.size() : 0)
            << "the system's reason is missing";
        // A refused job reports no job description file.
        EXPECT_EQ(report.jobFile, "");
    }
    // Checked after all cases: no refusal left a file in the spool folder or started a program.
    EXPECT_TRUE(spoolFiles().empty());
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(Submit, NoSpoolFolderOrATakenNameIsRefused) {
    ASSERT_EQ(submitJob(options(), system).exitCode, drivercore::kSubmitted);
    const SubmitReport again = submitJob(options(), system);
    // A second job1 is bad input, not an overwrite of the first.
    EXPECT_EQ(again.exitCode, drivercore::kBadInput);
    EXPECT_EQ(again.error, "a job named job1 is in the spool folder " + spool + " already");

    // A missing spool folder counts as not installed rather than bad input.
    testing_support::removeTree(spool);
    const SubmitReport noSpool = submitJob(options(), system);
    EXPECT_EQ(noSpool.exitCode, drivercore::kNotInstalled);
    EXPECT_EQ(noSpool.error, "the spool folder " + spool + " does not exist");
}

TEST_F(Submit, AFileThatCannotBeWrittenTakesTheWholeJobWithIt) {
    // With the PDF converter on, job1.pdf.tmp is among the staging names, so the PDF obstacle is
    // really in the way.
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 1);
    // Folders in the way of one staging name each: the second page, the PDF, the job description.
    for (const char* obstacle : {"job1_p002.emf.tmp", "job1.pdf.tmp", "job1.ini.tmp"}) {
        SCOPED_TRACE(obstacle);
        const std::string blocked = spool + "\\" + obstacle;
        // A folder under the staging name makes writing that one file fail.
        ASSERT_TRUE(::CreateDirectoryA(blocked.c_str(), nullptr));
        const SubmitReport report = submitJob(options(), system);
        EXPECT_EQ(report.exitCode, drivercore::kNotWritten) << report.error;
        EXPECT_NE(report.error.find("cannot write"), std::string::npos) << report.error;
        // Only the obstacle remains: files written before the failure, such as the first page, are
        // gone too.
        EXPECT_EQ(spoolFiles(), std::vector<std::string>{obstacle});
        ::RemoveDirectoryA(blocked.c_str());
    }
    // Across all three failures nothing was started.
    EXPECT_TRUE(system.starts.empty());
}

} // namespace
