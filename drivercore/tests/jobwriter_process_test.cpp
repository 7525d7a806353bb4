// The real TndJobWriter.exe under Wine in a test installation of the product's own key: it writes the
// job of a manifest into the spool folder and starts the post-converter of the driver settings (here a
// stand-in that records its arguments) with the job description file; a bad manifest gets one line on
// the standard error stream, an exit code and nothing in the spool folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "drivercore/jobwriter/post_converter.h"
#include "drivercore/tests/page_picture.h"
#include "engine/job_description.h"
#include "testing/installed_programs.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"

namespace {

using namespace std::chrono_literals;

class JobWriterProgram : public ::testing::Test {
protected:
    // The product's key emptied first, so the installation's value lands in the emptied key.
    testing_support::TestRegistryRoot registry{L"Software\\Ombrix\\Tandora"};
    testing_support::InstalledPrograms installed{"TndJobWriter.exe"};
    std::string recorded = installed.scratch() / "arguments.txt";
    std::string manifest = installed.scratch() / "job 1.manifest";

    void SetUp() override {
        const std::string recorder = automation::programFolder() + "\\tnd-record-arguments.exe";
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Enabled", 1);
        registry.setText(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Executable File",
                         std::wstring(recorder.begin(), recorder.end()));
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Transfer Mode", 0);
        registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 0);
        // Inherited by the job writer and from it by the recorder.
        ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", recorded.c_str());
    }

    void TearDown() override { ::SetEnvironmentVariableA("TND_ARGUMENTS_FILE", nullptr); }

    // Runs the installed job writer to its end; its exit code.
    DWORD runJobWriter(const std::string& arguments, std::string& output) {
        automation::Program writer;
        std::string command = "\"";
        command.append(installed.program("TndJobWriter.exe")).append("\" ").append(arguments);
        EXPECT_TRUE(writer.start(command, true));
        EXPECT_TRUE(writer.waitForExit(60s));
        for (const auto& box : writer.boxes()) {
            ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
        }
        output = writer.output();
        return writer.exitCode();
    }
};

TEST_F(JobWriterProgram, WritesTheJobAndStartsThePostConverterWithIt) {
    testing_support::writeFile(manifest,
                               "tandora-job 1\ntitle=Minutes\ncopies=1\npaper-code=9\npaper-name=A4\n"
                               "paper-width=2100\npaper-length=2970\npdf=" +
                                   installed.scratch() / "none.pdf" + "\npage=vector 84189 59528 " +
                                   drivercore_tests::fixture("a4-landscape.emf") + "\n");
    std::string output;
    ASSERT_EQ(runJobWriter("\"" + manifest + "\"", output), 0u) << output;
    const size_t label = output.find("job: ");
    ASSERT_NE(label, std::string::npos) << output;
    const size_t start = label + 5;
    const std::string job = output.substr(start, output.find('\r', start) - start);
    EXPECT_EQ(job.rfind(installed.spoolFolder() + "\\TND", 0), 0u) << output;
    const std::string recorder = automation::programFolder() + "\\tnd-record-arguments.exe";
    EXPECT_EQ(output.substr(output.find("\r\npages: ")),
              "\r\npages: 1\r\npdf: none\r\nstarted: " + drivercore::postConverterCommandLine(recorder, job) +
                  "\r\n");
    ASSERT_TRUE(automation::waitUntil([&] { return testing_support::fileExists(recorded); }, 30s))
        << "the post-converter was not started";
    EXPECT_EQ(testing_support::readFile(recorded), job + "\n");
    EXPECT_EQ(engine::readJobHeader(job).documentName, "Minutes");
    const auto frame = drivercore_tests::emfFrame(engine::readPageFile(job, 0));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->right, 29700);
    EXPECT_EQ(frame->bottom, 21000);
}

TEST_F(JobWriterProgram, ABadManifestGetsOneLineAnExitCodeAndNothingInTheSpoolFolder) {
    struct Case {
        std::string arguments;
        std::string message;
    };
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
        EXPECT_EQ(runJobWriter(c.arguments, output), 2u);
        EXPECT_EQ(output.rfind(c.message, 0), 0u) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    }
    EXPECT_FALSE(testing_support::fileExists(recorded));
    EXPECT_EQ(testing_support::folderEntries(installed.spoolFolder()), std::vector<std::string>{});
}

} // namespace
