// The plug-in's pages asked for as the printing system asks: the real Ovelle.dll gives its five pages,
// anything else a reason; and tnd-printing-preferences turns a reason into its message and exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/text.h"
#include "testing/program.h"
#include "tools/plugin_pages.h"

namespace {

using namespace std::chrono_literals;

// Loads printer driver plug-ins through tools::PluginPages and runs tnd-printing-preferences.exe,
// then checks the pages, the reason string, the exit code and the output. The fixture initializes
// COM in a single-threaded apartment for each test and releases it afterwards. beside() builds a
// path in the program folder and widens it through the ANSI code page. Reasons are matched by
// prefix only, because the error number after "(error " varies. The test then checks that the
// message ends with the closing parenthesis.
class PluginPagesTest : public ::testing::Test {
protected:
    // ASSERT aborts the test at once if COM cannot be initialized, so no plug-in is loaded without
    // it.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { ::CoUninitialize(); }

    static std::wstring beside(const std::string& file) {
        return platform::widen(automation::programFolder() + "\\" + file, CP_ACP);
    }
};

TEST_F(PluginPagesTest, TheBuiltPluginGivesItsPages) {
    const tools::PluginPages plugin(beside("Ovelle.dll"));
    EXPECT_EQ(plugin.error(), "");
    EXPECT_EQ(plugin.pages().size(), 5u);
}

TEST_F(PluginPagesTest, WhatIsNoPluginGivesNoPagesAndSaysWhy) {
    const struct {
        std::wstring path;
        std::string reason;
    } cases[] = {
        {beside("Missing.dll"),
         automation::programFolder() + "\\Missing.dll is no printer driver plug-in (error "},
        // A library without DllGetClassObject.
        {L"version.dll", "version.dll is no printer driver plug-in (error "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const tools::PluginPages plugin(c.path);
        EXPECT_TRUE(plugin.pages().empty());
        // rfind(reason, 0) is 0 only when the error starts with the reason, which leaves the
        // varying error number free.
        EXPECT_EQ(plugin.error().rfind(c.reason, 0), 0u) << plugin.error();
        EXPECT_EQ(plugin.error().back(), ')');
    }
}

// This test uses no fixture, so COM is not initialized in this process; the work happens in the
// child program.
TEST(PrintingPreferencesProgram, BadUseAndNoPluginGetAMessageAndAnExitCode) {
    const struct {
        std::string arguments;
        DWORD exitCode;
        std::string message;
    } cases[] = {
        {"one two", 2, "usage: tnd-printing-preferences [PLUGIN.dll]\r\n"},
        {"version.dll", 3, "tnd-printing-preferences: version.dll is no printer driver plug-in (error "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        automation::Program program;
        ASSERT_TRUE(
            program.start(automation::siblingCommand("tnd-printing-preferences.exe", c.arguments), true));
        ASSERT_TRUE(program.waitForExit(30s)) << "still running";
        // Any message box counts as a failure, because bad use and a missing plug-in must be
        // reported only through the output and the exit code.
        for (const auto& box : program.boxes()) {
            ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
        }
        EXPECT_EQ(program.exitCode(), c.exitCode);
        // Only the start of the output is compared, so the error number in the second case may be
        // anything.
        EXPECT_EQ(program.output().rfind(c.message, 0), 0u) << program.output();
    }
}

} // namespace
