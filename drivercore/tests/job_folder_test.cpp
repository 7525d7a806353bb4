// The folder a job goes to: the converter's "Output Directory" (its environment references expanded
// for the user) in place of the installation's spool folder, in both modes of the job writer; a folder
// that cannot take the job's files holds the job in both modes, before its conversion already, with a
// message naming the folder and the Converter page's setting, and nothing is written anywhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "drivercore/jobwriter/post_converter.h"
#include "drivercore/tests/converted_job.h"
#include "engine/job_description.h"
#include "platform/text.h"

namespace {

using drivercore::JobReport;
using drivercore::PrepareReport;

std::string expanded(const std::string& text) {
    std::array<char, 2048> buffer{};
    ::ExpandEnvironmentStringsA(text.c_str(), buffer.data(), DWORD(buffer.size()));
    return buffer.data();
}

class JobFolder : public drivercore_tests::ConvertedJob {
protected:
    // Below the user's temporary folder, named through its environment reference.
    std::string stored = "%TEMP%\\tnd-output-" + std::to_string(::GetCurrentProcessId()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string output = expanded(stored);

    void TearDown() override { testing_support::removeTree(output); }

    void setOutputDirectory(const std::wstring& text) const {
        registry.setText(HKEY_CURRENT_USER, L"Converter", L"Output Directory", text);
    }
};

TEST_F(JobFolder, TheOutputDirectoryTakesTheJobInPlaceOfTheSpoolFolder) {
    ASSERT_NE(output.find('\\'), std::string::npos) << output;
    ASSERT_EQ(output.find('%'), std::string::npos) << output;
    testing_support::createFolders(output);
    setOutputDirectory(platform::widen(stored + "\\", CP_ACP)); // a trailing separator does not double

    const PrepareReport prepared = prepare();
    ASSERT_EQ(prepared.exitCode, drivercore::kSubmitted) << prepared.error;
    EXPECT_EQ(testing_support::folderEntries(output), std::vector<std::string>{}) << "a probe file was left";

    const JobReport report = writeJob();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.jobFile, output + "\\" + base() + ".ini");
    EXPECT_EQ(testing_support::folderEntries(output),
              (std::vector<std::string>{base() + ".ini", base() + "_p001.emf", base() + "_p002.emf"}));
    EXPECT_EQ(spoolFiles(), std::vector<std::string>{});
    EXPECT_EQ(engine::readPageFiles(report.jobFile, 2),
              (std::vector<std::string>{output + "\\" + base() + "_p001.emf",
                                        output + "\\" + base() + "_p002.emf"}));
    ASSERT_EQ(system.processStarts.size(), 1u);
    EXPECT_EQ(system.processStarts[0].commandLine,
              drivercore::postConverterCommandLine(engine, report.jobFile));
}

TEST_F(JobFolder, AnUnusableFolderHoldsTheJobInBothModesAndNothingIsWritten) {
    const std::string setting = "\"Output Directory\" on the Converter page";
    struct Case {
        const char* label;
        std::wstring outputDirectory;
        std::function<void()> arrange;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"a folder that does not exist", platform::widen(stored, CP_ACP), [] {},
         "the output folder " + output + " (" + setting + ": " + stored + ") does not exist"},
        {"a file", platform::widen(stored, CP_ACP), [&] { testing_support::writeFile(output, "a file"); },
         "the output folder " + output + " (" + setting + ": " + stored + ") is a file, not a folder"},
        // Under Wine, Z: is the Linux root; not even root can make a file in /proc.
        {"a folder that takes no new file", L"Z:\\proc", [] {},
         "the output folder Z:\\proc (" + setting + ") does not take new files: "},
        {"a folder without a drive", L"Output", [] {},
         "the output folder Output (" + setting + ") is not a full path"},
        // A character of neither the Western nor the Japanese code page.
        {"a name the code page cannot hold", platform::widen(root.path(), CP_ACP) + L"\\\u0F00", [] {},
         "the output folder " + root.path() + "\\? (" + setting +
             ") has characters that the system's code "
             "page cannot name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setOutputDirectory(c.outputDirectory);
        c.arrange();
        const std::vector<std::string> rootBefore = testing_support::folderEntries(root.path());
        const std::vector<std::string> workBefore = testing_support::folderEntries(work);

        const PrepareReport prepared = prepare();
        EXPECT_EQ(prepared.exitCode, drivercore::kNotInstalled);
        const std::string preparedError = platform::narrow(platform::widen(prepared.error, CP_UTF8), CP_ACP);
        const JobReport report = writeJob();
        EXPECT_EQ(report.exitCode, drivercore::kNotInstalled);
        for (const std::string& error : {preparedError, report.error}) {
            EXPECT_EQ(error.substr(0, c.error.size()), c.error);
            EXPECT_GT(error.size(), c.error.back() == ' ' ? c.error.size() : 0)
                << "the system's reason is missing";
        }
        EXPECT_EQ(report.jobFile, "");

        EXPECT_EQ(testing_support::folderEntries(work), workBefore) << "the settings file was written";
        EXPECT_EQ(testing_support::folderEntries(root.path()), rootBefore);
        EXPECT_EQ(spoolFiles(), std::vector<std::string>{});
        EXPECT_TRUE(system.processStarts.empty());
        ::DeleteFileA(output.c_str());
    }
}

// Without an Output Directory the installation's spool folder takes the job, and it too must take files.
TEST_F(JobFolder, WithoutAnOutputDirectoryTheSpoolFolderTakesTheJob) {
    setOutputDirectory(L"");
    ASSERT_EQ(prepare().exitCode, drivercore::kSubmitted);
    const JobReport report = writeJob();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.jobFile, spool + "\\" + base() + ".ini");
    EXPECT_EQ(spoolFiles().size(), 3u);
}

} // namespace
