// The real TndJobWriter.exe under Wine in a test installation of the product's own key: it writes the
// job of a manifest into the spool folder and starts the post-converter of the driver settings (here a
// stand-in that records its arguments) with the job description file; a bad manifest gets one line on
// the standard error stream, an exit code and nothing in the spool folder. With --prepare it writes the
// settings file for the conversion and prints its notes; a refusal is one line and an exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "drivercore/jobwriter/post_converter.h"
#include "drivercore/tests/page_picture.h"
#include "engine/job_description.h"
#include "testing/installed_programs.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"

namespace {

using namespace std::chrono_literals;

// Each test runs the installed job writer as a separate process against a product key emptied
// first, with a recorder configured as the post-converter so its start can be seen.
class JobWriterProgram : public ::testing::Test {
protected:
    // The product's key emptied first, so the installation's value lands in the emptied key.
    testing_support::TestRegistryRoot registry{L"Software\\Ombrix\\Tandora"};
    testing_support::InstalledPrograms installed{"TndJobWriter.exe"};
    // The recorder writes its arguments here; the path reaches it through TND_ARGUMENTS_FILE.
    std::string recorded = installed.scratch() / "arguments.txt";
    // The blank in this name makes every command line below depend on its quotes.
    std::string manifest = installed.scratch() / "job 1.manifest";

    // The post-converter is switched on and pointed at the recorder, while the machine-wide PDF
    // and EMF converters are switched off.
    void SetUp() override {
        const std::string recorder = automation::programFolder() + "\\tnd-record-arguments.exe";
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Enabled", 1);
        registry.setText(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Executable File",
                         std::wstring(recorder.begin(), recorder.end()));
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Transfer Mode", 0);
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 0);
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\EMF", L"Enabled", 0);
        // Inherited by the job writer and from it by the recorder.
        ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", recorded.c_str());
    }

    // Cleared so that programs started later by this process do not inherit the recorder's file.
    void TearDown() override { ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", nullptr); }

    // Runs the installed job writer to its end; its exit code.
    DWORD runJobWriter(const std::string& arguments, std::string& output) {
        automation::Program writer;
        // The program's path is quoted in case it holds blanks; the arguments follow as given,
        // with their own quotes.
        std::string command = "\"";
        command.append(installed.program("TndJobWriter.exe")).append("\" ").append(arguments);
        EXPECT_TRUE(writer.start(command, true));
        EXPECT_TRUE(writer.waitForExit(60s));
        // Any message box the run raised counts as a failure of its own.
        for (const auto& box : writer.boxes()) {
            ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
        }
        output = writer.output();
        return writer.exitCode();
    }
};

TEST_F(JobWriterProgram, WritesTheJobAndStartsThePostConverterWithIt) {
    // A one-page manifest: a version line, then key=value lines, ending in a page line naming the
    // landscape fixture; its pdf entry names a file that is never created.
    testing_support::writeFile(manifest,
                               "tandora-job 1\ntitle=Minutes\ncopies=1\npaper-code=9\npaper-name=A4\n"
                               "paper-width=2100\npaper-length=2970\npdf=" +
                                   installed.scratch() / "none.pdf" + "\npage=vector 84189 59528 " +
                                   drivercore_tests::fixture("a4-landscape.emf") + "\n");
    std::string output;
    ASSERT_EQ(runJobWriter("\"" + manifest + "\"", output), 0u) << output;
    const size_t label = output.find("job: ");
    ASSERT_NE(label, std::string::npos) << output;
    // 5 is the length of "job: "; the path runs up to the CR of the CR LF line end.
    const size_t start = label + 5;
    const std::string job = output.substr(start, output.find('\r', start) - start);
    // The job description file lies directly in the spool folder and its base name starts with
    // TND.
    EXPECT_EQ(job.rfind(installed.spoolFolder() + "\\TND", 0), 0u) << output;
    const std::string recorder = automation::programFolder() + "\\tnd-record-arguments.exe";
    // Everything from the pages line on is compared exactly, including the command line
    // postConverterCommandLine builds from the recorder and the job file.
    EXPECT_EQ(output.substr(output.find("\r\npages: ")),
              "\r\npages: 1\r\npdf: none\r\nstarted: " + drivercore::postConverterCommandLine(recorder, job) +
                  "\r\n");
    // The recorder's file can appear after the writer has exited, so the test polls for it for up
    // to 30 seconds.
    ASSERT_TRUE(automation::waitUntil([&] { return testing_support::fileExists(recorded); }, 30s))
        << "the post-converter was not started";
    // The recorder got the job description file's path and nothing else.
    EXPECT_EQ(testing_support::readFile(recorded), job + "\n");
    EXPECT_EQ(engine::readJobHeader(job).documentName, "Minutes");
    const auto frame = drivercore_tests::emfFrame(engine::readPageFile(job, 0));
    ASSERT_TRUE(frame);
    // EMF frames are in hundredths of a millimetre: 29700 wide and 21000 high, so the page kept
    // its landscape orientation.
    EXPECT_EQ(frame->right, 29700);
    EXPECT_EQ(frame->bottom, 21000);
}

TEST_F(JobWriterProgram, ABadManifestGetsOneLineAnExitCodeAndNothingInTheSpoolFolder) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    // A title but no copies line, which the first case reports.
    testing_support::writeFile(manifest, "tandora-job 1\ntitle=x\n");
    const std::vector<Case> cases = {
        {"\"" + manifest + "\"",
         "TndJobWriter: the job's manifest " + manifest + " is not valid: it has no copies"},
        {"", "TndJobWriter: give the job's manifest file as the one argument: TndJobWriter MANIFEST"},
        {"\"" + manifest + "\" second", "TndJobWriter: give the job's manifest file as the one argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        // Every case exits with 2; the message is checked as a prefix, and its only newline must
        // be the last character.
        EXPECT_EQ(runJobWriter(c.arguments, output), 2u);
        EXPECT_EQ(output.rfind(c.message, 0), 0u) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    }
    // No refusal may reach the post-converter or leave a file in the spool folder.
    EXPECT_FALSE(testing_support::fileExists(recorded));
    EXPECT_EQ(testing_support::folderEntries(installed.spoolFolder()), std::vector<std::string>{});
}

TEST_F(JobWriterProgram, PrepareWritesTheSettingsFileInUtf8AndPrintsItsNotes) {
    // A "Converter" group that cannot be read (a number of 8 bytes): its defaults, and a note.
    registry.setRaw(HKEY_LOCAL_MACHINE, L"Converter", L"Threads", REG_QWORD, std::string(8, '\x02'));
    // A per-user title set in wide characters; the settings file must carry it as UTF-8.
    registry.setText(HKEY_CURRENT_USER, L"Converter\\PDF", L"Title", L"見積書 Q3");
    const std::string document = installed.scratch() / "job.pdf";
    testing_support::writeFile(document, "%PDF-1.4\n");
    const std::string settings = installed.scratch() / "job settings";
    std::string output;
    // A note does not make the run fail: the exit code stays 0.
    ASSERT_EQ(runJobWriter("--prepare \"" + document + "\" \"" + settings + "\"", output), 0u) << output;
    const std::string note = "the settings of the Converter page (\"Converter\") cannot be read (";
    EXPECT_EQ(output.rfind("note: " + note, 0), 0u) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    const std::string text = testing_support::readFile(settings);
    // The file opens with its version line, and pdf.enabled=0 matches the PDF converter switched
    // off in SetUp.
    EXPECT_EQ(text.rfind("tandora-settings 1\npdf.enabled=0\npdf.multipage=1\n", 0), 0u) << text;
    // The expected title is spelled as escaped bytes so the comparison holds whatever code page
    // the session or the source file uses.
    EXPECT_NE(text.find("\npdf.title=\xE8\xA6\x8B\xE7\xA9\x8D\xE6\x9B\xB8 Q3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nconverter.pages-per-sheet=1\n"), std::string::npos) << text;
    // The note printed on the output is also kept in the settings file.
    EXPECT_NE(text.find("\nnote=" + note), std::string::npos) << text;
    // Only the installation, the new settings file and the document remain: no staging file is
    // left behind.
    EXPECT_EQ(testing_support::folderEntries(installed.scratch().path()),
              (std::vector<std::string>{"Install", "job settings", "job.pdf"}));
    EXPECT_FALSE(testing_support::fileExists(recorded)) << "the post-converter was started";
}

TEST_F(JobWriterProgram, PrepareRefusesWithOneLineAndAnExitCodeAndWritesNothing) {
    const std::string document = installed.scratch() / "job.pdf";
    testing_support::writeFile(document, "%PDF-1.4\n");
    const std::string settings = installed.scratch() / "job.settings";
    const std::string missingFolder = installed.scratch() / "no such folder";
    struct Case {
        std::string arguments;
        std::wstring outputDirectory;
        DWORD exitCode;
        std::string message;
    };
    const std::string usage = "TndJobWriter: give the job's document and the settings file to write: "
                              "TndJobWriter --prepare DOCUMENT SETTINGS";
    // Exit codes differ by cause: 2 for the arguments or a missing document, 3 for an unusable
    // output folder, 4 for a settings file that cannot be written, whose message names the .tmp
    // file and ends where the system's reason begins.
    const std::vector<Case> cases = {
        {"--prepare", L"", 2, usage},
        {"--prepare \"" + document + "\"", L"", 2, usage},
        {"--prepare \"" + document + "\" \"" + settings + "\" more", L"", 2, usage},
        {"--prepare \"" + installed.scratch() / "none.pdf" + "\" \"" + settings + "\"", L"", 2,
         "TndJobWriter: the job's document " + installed.scratch() / "none.pdf" + " does not exist"},
        {"--prepare \"" + document + "\" \"" + settings + "\"",
         std::wstring(missingFolder.begin(), missingFolder.end()), 3,
         "TndJobWriter: the output folder " + missingFolder +
             " (\"Output Directory\" on the Converter page) does not exist"},
        {"--prepare \"" + document + "\" \"" + missingFolder + "\\job.settings\"", L"", 4,
         "TndJobWriter: cannot write the settings file " + missingFolder + "\\job.settings.tmp: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Set on every pass, so one case's missing folder does not carry into the next.
        registry.setText(HKEY_CURRENT_USER, L"Converter", L"Output Directory", c.outputDirectory);
        std::string output;
        EXPECT_EQ(runJobWriter(c.arguments, output), c.exitCode);
        EXPECT_EQ(output.rfind(c.message, 0), 0u) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
        // After each refusal the scratch folder is as before: neither the settings file nor its
        // .tmp exists.
        EXPECT_EQ(testing_support::folderEntries(installed.scratch().path()),
                  (std::vector<std::string>{"Install", "job.pdf"}));
    }
    EXPECT_EQ(testing_support::folderEntries(installed.spoolFolder()), std::vector<std::string>{});
}

} // namespace
