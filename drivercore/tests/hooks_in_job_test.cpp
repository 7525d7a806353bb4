// The hooks in a whole job: the pre-converter sees the job with its pages and PDF under their names and
// the job description file under its staging name, before the job counts as waiting; a job whose files
// are removed meanwhile is not handed on and leaves nothing; the post-converter gets the job description
// file by WM_COPYDATA or pipe; and the real TndJobWriter.exe prints each note as a line of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "drivercore/jobwriter/write_job.h"
#include "drivercore/tests/hook_probe_support.h"
#include "drivercore/tests/page_picture.h"
#include "driverui/driver_settings.h"
#include "engine/job_description.h"
#include "platform/text.h"
#include "testing/installed_programs.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"

namespace {

using namespace std::chrono_literals;
using drivercore::JobReport;
using drivercore_tests::ProbeEnvironment;

template <size_t N>
void put(wchar_t (&field)[N], const std::wstring& text) {
    // wcsncpy leaves the field unterminated when the text fills it, so the last character is set
    // to zero by hand. Text longer than N-1 characters is cut.
    std::wcsncpy(field, text.c_str(), N - 1);
    field[N - 1] = L'\0';
}

std::string jobBase(const std::string& jobFile) {
    // Takes the file name after the last backslash and drops its last four characters. For
    // example, "...\\Output\\TND 1.ini" gives "TND 1". A path without a backslash gives npos+1,
    // which is 0, so the whole name is used.
    const size_t name = jobFile.find_last_of('\\') + 1;
    return jobFile.substr(name, jobFile.size() - name - 4);
}

// A converted job of two pages and a PDF in a work folder, and an installation of the test's own whose
// post-converter is off unless a test turns it on, so that the finished job waits to be looked at.
class HooksInAJob : public ::testing::Test {
protected:
    // Members are built in declaration order. The paths below are made from root, so root has to
    // stay declared first.
    testing_support::TempFolder root;
    testing_support::TestRegistryRoot registry;
    // Handed to the job writer in place of the plain system, so that each test can read what was
    // started and waited for.
    drivercore_tests::WatchedSystem system;
    ProbeEnvironment probe;
    // The spool folder lies under the installation directory that SetUp writes to the test
    // registry, which is where the job writer puts the finished job.
    std::string spool = root / "Program Files\\Tandora\\Output";
    std::string manifest = root / "work\\job.manifest";
    std::string record = root / "record.txt";

    // No pre-converter is set up here. The PDF converter is on so that the job carries a .pdf, and
    // the manifest lists two vector pages drawn from fixture pictures.
    void SetUp() override {
        testing_support::createFolders(spool);
        testing_support::createFolders(root / "work");
        registry.setInstallationDirectory(root / "Program Files\\Tandora");
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Enabled", 0);
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 1);
        const std::string pdf = root / "work\\job.pdf";
        testing_support::writeFile(pdf, "%PDF-1.4 the job as the application printed it\n");
        testing_support::writeFile(
            manifest,
            "tandora-job 1\ntitle=Minutes\ncopies=1\npaper-code=9\npaper-name=A4\npaper-width=2100\n"
            "paper-length=2970\npdf=" +
                pdf + "\npage=vector 59528 84189 " + drivercore_tests::fixture("a4-portrait.emf") +
                "\npage=vector 84189 59528 " + drivercore_tests::fixture("a4-landscape.emf") + "\n");
        // Every probe started during the test inherits this record path through the environment,
        // whether the test or the job writer starts it.
        probe.set(L"RECORD", platform::widen(record, CP_ACP));
    }

    // Saves the hook under the current-user part of the test registry root. The 20 s time-out
    // leaves a slow probe room. `more` can change any field before saving. A failed ASSERT here
    // only leaves this helper, and the test goes on.
    void setHook(DWORD kind, DWORD transferMode,
                 const std::function<void(lumo::ApplicationSettings&)>& more = {}) {
        auto settings = std::make_unique<lumo::ApplicationSettings>();
        settings->enabled = 1;
        settings->transferMode = transferMode;
        settings->timeout = 20000;
        put(settings->executableFile, platform::widen(drivercore_tests::probeProgram(), CP_ACP));
        if (more) {
            more(*settings);
        }
        ASSERT_TRUE(lumo::saveApplicationSettings(kind, *settings, lumo::kCurrentUser, registry.path()));
    }

    JobReport run() {
        // Each call writes a new job from the same manifest. It passes the test registry key and
        // the watched system, so no real installation is touched.
        return drivercore::writeJobFromManifest(platform::widen(manifest, CP_ACP), registry.key(), system);
    }
};

TEST_F(HooksInAJob, ThePreConverterSeesTheWholeJobBeforeItCountsAsWaiting) {
    setHook(lumo::kPreconverter, lumo::kTransferCommandLine);
    const JobReport report = run();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    const std::string base = jobBase(report.jobFile);
    const auto seen = drivercore_tests::waitForRecord(record);
    ASSERT_TRUE(seen);
    // The single argument is the job file's name plus ".tmp", the staging name under which the
    // description file sits while the hook runs.
    EXPECT_EQ(seen->values("argument"), std::vector<std::string>{report.jobFile + ".tmp"});
    // Pages and PDF in place, the job description file complete but not yet a "*.ini".
    EXPECT_EQ(seen->values("entry"), (std::vector<std::string>{base + ".ini.tmp", base + ".pdf",
                                                               base + "_p001.emf", base + "_p002.emf"}));
    // After the hook, the staging name has been renamed to the final ".ini", and nothing else is
    // left in the spool folder.
    EXPECT_EQ(
        testing_support::folderEntries(spool),
        (std::vector<std::string>{base + ".ini", base + ".pdf", base + "_p001.emf", base + "_p002.emf"}));
    EXPECT_EQ(engine::readJobHeader(report.jobFile).pageCount, 2);
    // The page index is zero-based while the file names count from one: index 1 is the second
    // page, "_p002.emf".
    EXPECT_EQ(engine::readPageFile(report.jobFile, 1), spool + "\\" + base + "_p002.emf");
    EXPECT_EQ(report.notes,
              std::vector<std::string>{"the post-converter is off; the job waits in the spool folder"});
}

TEST_F(HooksInAJob, AJobWhoseFilesGoWhileThePreConverterRunsIsNotHandedOnAndLeavesNothing) {
    // As the settings window's discarding of waiting jobs removes them, or as a hook might.
    for (const wchar_t* removed : {L"*.emf", L"*.pdf", L"*.ini.tmp"}) {
        SCOPED_TRACE(platform::narrow(removed, CP_ACP));
        ::DeleteFileA(record.c_str());
        probe.set(L"DELETE", removed);
        setHook(lumo::kPreconverter, lumo::kTransferCommandLine);
        // A post-converter that would start, were the job handed on.
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Enabled", 1);
        registry.setText(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Executable File",
                         platform::widen(drivercore_tests::probeProgram(), CP_ACP));
        system.starts.clear();
        const JobReport report = run();
        EXPECT_EQ(report.exitCode, drivercore::kDiscarded);
        const std::string start =
            "the job was discarded in the spool folder before it was complete (" + spool + "\\";
        // rfind(start, 0) == 0 tests that the error begins with `start`. The gone file's name
        // comes after it and differs from pattern to pattern.
        EXPECT_EQ(report.error.rfind(start, 0), 0u) << report.error;
        EXPECT_NE(report.error.find(" is gone); nothing of it is left"), std::string::npos) << report.error;
        EXPECT_EQ(report.jobFile, "");
        EXPECT_EQ(testing_support::folderEntries(spool), std::vector<std::string>{});
        // A fatal ASSERT here ends the whole test at the first pattern that started more than the
        // pre-converter.
        ASSERT_EQ(system.starts.size(), 1u) << "the pre-converter only, never the post-converter";
    }
}

TEST_F(HooksInAJob, APreConverterThatFailsLeavesANoteAndTheJobGoesOn) {
    setHook(lumo::kPreconverter, lumo::kTransferCommandLine);
    // The probe ends with code 4. That leaves a note, yet the job is still submitted and its file
    // stays.
    probe.set(L"EXIT", L"4");
    const JobReport report = run();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.notes,
              (std::vector<std::string>{"the pre-converter " + drivercore_tests::probeProgram() +
                                            " ended with code 4; the job went on",
                                        "the post-converter is off; the job waits in the spool folder"}));
    EXPECT_TRUE(testing_support::fileExists(report.jobFile));
}

TEST_F(HooksInAJob, ThePostConverterGetsTheJobDescriptionFileByMessageOrPipe) {
    // The window class and the pipe carry this process's id, so that test processes running side
    // by side do not find each other's probe.
    const std::wstring windowClass = L"TndJobPostConverter-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring pipe = L"TndJobPostConverter-" + std::to_wstring(::GetCurrentProcessId());
    for (const DWORD mode : {lumo::kTransferCopyData, lumo::kTransferPipe}) {
        SCOPED_TRACE(mode);
        ::DeleteFileA(record.c_str());
        // The settings name both a window and a pipe. Only the field that matches the mode is used
        // in each round.
        setHook(lumo::kPostconverter, mode, [&](lumo::ApplicationSettings& s) {
            put(s.windowClass, windowClass);
            s.messageId = 42;
            put(s.pipeName, pipe);
            s.pipeMessageSize = 600;
        });
        probe.set({{L"ROLE", mode == lumo::kTransferPipe ? L"pipe" : L"window"},
                   {L"CLASS", windowClass},
                   {L"PIPE", L"\\\\.\\pipe\\" + pipe}});
        automation::Program engine;
        // The test starts the probe itself as a server, with its role taken from the environment
        // set just before.
        ASSERT_TRUE(engine.start(drivercore_tests::quoted(drivercore_tests::probeProgram())));
        // For WM_COPYDATA the test waits until the window exists, so that the job writer finds it
        // open, and the empty starts list shows that the writer started nothing.
        if (mode == lumo::kTransferCopyData) {
            ASSERT_TRUE(automation::waitUntil(
                [&] { return ::FindWindowW(windowClass.c_str(), nullptr) != nullptr; }, 10s));
        }
        system.starts.clear();
        const JobReport report = run();
        ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
        EXPECT_EQ(report.commandLine, "");
        EXPECT_EQ(report.notes, std::vector<std::string>{});
        EXPECT_EQ(system.starts, std::vector<std::string>{}) << "the post-converter was running already";
        const auto got = drivercore_tests::waitForRecord(record);
        ASSERT_TRUE(got);
        const std::wstring jobFile = platform::widen(report.jobFile, CP_ACP);
        EXPECT_EQ(got->value("bytes"),
                  drivercore_tests::expectedBytes(jobFile, mode == lumo::kTransferPipe ? 600 : 0));
        if (mode == lumo::kTransferCopyData) {
            EXPECT_EQ(got->value("data"), "42");
        }
        EXPECT_TRUE(testing_support::fileExists(report.jobFile)) << "the job waits for its post-converter";
        // The probe quits after its one message: the window after WM_COPYDATA, the pipe once the
        // writer closes its end.
        EXPECT_TRUE(engine.waitForExit(10s));
    }
}

// The real job writer in a test installation of the product's own key: every note is a line
// "note: TEXT" of its own on the standard output, which the CUPS backend reads.
TEST(HookNotesOfTheJobWriter, EachNoteIsALineOfItsOwn) {
    testing_support::TestRegistryRoot registry{L"Software\\Ombrix\\Tandora"};
    testing_support::InstalledPrograms installed{"TndJobWriter.exe"};
    const std::string manifest = installed.scratch() / "job.manifest";
    // The PDF named here is never written, and the PDF converter is switched off below.
    testing_support::writeFile(manifest,
                               "tandora-job 1\ntitle=Minutes\ncopies=1\npaper-code=9\npaper-name=A4\n"
                               "paper-width=2100\npaper-length=2970\npdf=" +
                                   installed.scratch() / "none.pdf" + "\npage=vector 84189 59528 " +
                                   drivercore_tests::fixture("a4-landscape.emf") + "\n");
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 0);
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Enabled", 0);
    // The pre-converter is on with transfer mode 2, which runHook rejects as unknown. So it gives
    // a note instead of starting anything, and no Executable File is needed.
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Preconverter", L"Enabled", 1);
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Preconverter", L"Transfer Mode", 2);

    automation::Program writer;
    std::string command = drivercore_tests::quoted(installed.program("TndJobWriter.exe"));
    // The command line is the quoted program, a blank and the quoted manifest path.
    ASSERT_TRUE(writer.start(command.append(" ").append(drivercore_tests::quoted(manifest)), true));
    ASSERT_TRUE(writer.waitForExit(60s));
    const std::string output = writer.output();
    EXPECT_EQ(writer.exitCode(), 0u) << output;
    // Only the text from the first "note: " onward is compared, so any earlier output is ignored.
    // Each note ends with CR LF, and the pre-converter's note comes before the post-converter's.
    const size_t notes = output.find("note: ");
    ASSERT_NE(notes, std::string::npos) << output;
    EXPECT_EQ(output.substr(notes),
              "note: the pre-converter's transfer mode 2 is not one Tandora knows; the job "
              "went on without it\r\nnote: the post-converter is off; the job waits in the "
              "spool folder\r\n");
}

} // namespace
