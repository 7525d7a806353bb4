// The real tnd-submit.exe under Wine: it starts the post-converter of the driver settings (here a
// stand-in that records its arguments) with the job description file as its one argument, reports
// what it did, and refuses bad input with a message and an exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"
#include "testing/unix_command.h"

namespace {

using namespace std::chrono_literals;

// Each test gets its own temporary folder and test registry key; SetUp points the installation
// directory at the folder and puts the recorder's path under the post-converter key, so a
// submitter run with this key in --registry-root writes its job into the spool folder and starts
// the recorder.
class SubmitterProgram : public ::testing::Test {
protected:
    testing_support::TempFolder root;
    testing_support::TestRegistryRoot registry;
    // Default member initializers run in declaration order, so `root` must stay declared before
    // `spool` and `recorded`, which are built from it.
    std::string spool = root / "Program Files\\Tandora\\Output";
    std::string recorded = root / "arguments.txt";

    void SetUp() override {
        testing_support::createFolders(spool);
        registry.setInstallationDirectory(root / "Program Files\\Tandora");
        const std::string recorder = automation::programFolder() + "\\tnd-record-arguments.exe";
        // These three values under the post-converter key are all the submitter reads to decide
        // what to start; the recorder path comes from the test program's own folder.
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Enabled", 1);
        registry.setText(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Executable File",
                         std::wstring(recorder.begin(), recorder.end()));
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Transfer Mode", 0);
        // Inherited by the submitter and from it by the recorder.
        ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", recorded.c_str());
    }

    // Clearing the variable keeps later tests in the same process from inheriting this test's
    // record file.
    void TearDown() override { ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", nullptr); }

    // Runs the submitter to its end; its exit code.
    DWORD submit(const std::string& arguments, std::string& output) {
        automation::Program submitter;
        EXPECT_TRUE(submitter.start(automation::siblingCommand("tnd-submit.exe", arguments), true));
        EXPECT_TRUE(submitter.waitForExit(60s));
        // The submitter must report only through its output, so each message box it showed fails
        // the test.
        for (const auto& box : submitter.boxes()) {
            ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
        }
        // The output is taken before the exit code, and both come from a process that has already
        // ended, or from one that ran out the 60 s wait.
        output = submitter.output();
        return submitter.exitCode();
    }
};

// The expected output is checked byte for byte with CRLF line ends; its "pages: 3" agrees with the
// three page files demo1_p001 to demo1_p003 checked below.
TEST_F(SubmitterProgram, StartsThePostConverterWithTheJobFileAsItsOnlyArgument) {
    std::string output;
    ASSERT_EQ(submit("--registry-root \"" + registry.key() + "\" --pdf --name \"Demo job\" --job-name demo1",
                     output),
              0u)
        << output;
    const std::string job = spool + "\\demo1.ini";
    EXPECT_EQ(output, "job: " + job + "\r\npages: 3\r\npdf: " + spool + "\\demo1.pdf\r\nstarted: \"" +
                          automation::programFolder() + "\\tnd-record-arguments.exe\" \"" + job + "\"\r\n");
    // The submitter may end before the recorder has written its file, so the file is polled for up
    // to 30 s.
    ASSERT_TRUE(automation::waitUntil([&] { return testing_support::fileExists(recorded); }, 30s))
        << "the post-converter was not started";
    // Exactly one line, the job file path, means the recorder got the job file and nothing else.
    EXPECT_EQ(testing_support::readFile(recorded), job + "\n");
    for (const char* file :
         {"demo1.ini", "demo1.pdf", "demo1_p001.emf", "demo1_p002.emf", "demo1_p003.emf"}) {
        EXPECT_TRUE(testing_support::fileExists(spool + "\\" + file)) << file;
    }
}

TEST_F(SubmitterProgram, BadInputGetsAMessageAndAnExitCode) {
    struct Case {
        std::string arguments;
        DWORD exitCode;
        std::string message;
    };
    const std::string root = "--registry-root \"" + registry.key() + "\" ";
    const std::vector<Case> cases = {
        {root + "--paper A6", 2, "tnd-submit: unknown paper \"A6\"; known papers: "},
        {root + "--file \"" + spool + "\\none.txt\"", 2, "tnd-submit: cannot read the document "},
        {root + "--copies many", 2, "usage: tnd-submit "},
        {root + "--unknown x", 2, "usage: tnd-submit "},
        {"--registry-root Software\\Ombrix\\NotThere", 3, "tnd-submit: Tandora is not installed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(submit(c.arguments, output), c.exitCode);
        // rfind with position 0 matches only at the start, so this checks that the output begins
        // with the expected message; the rest, such as the list of papers or a path, is not
        // compared.
        EXPECT_EQ(output.rfind(c.message, 0), 0u) << output;
    }
    // These checks run after all cases: no refused input may start the post-converter or leave a
    // file in the spool folder.
    EXPECT_FALSE(testing_support::fileExists(recorded));
    EXPECT_EQ(testing_support::folderEntries(spool), std::vector<std::string>{})
        << "something was left in the spool folder";
}

} // namespace
