// The real Tandora.exe under Wine, in a simulated installation: runs serialised by the real
// "Tnd3Existed", the hand-over mutex "Tnd3ExecWait" holding a job back, a run that ends early letting
// the next one through, and discarded jobs cleaned from the spool folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/scoped.h"
#include "settings/profile.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/test_installation.h"
#include "testing/user_settings_folder.h"

namespace {

using namespace std::chrono_literals;
using testing_support::fileExists;

constexpr char kPlainJob[] = "[Document]\r\nName=Report\r\nPaperSize=9\r\n[EMF]\r\nCount=0\r\n";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class EngineProcess : public ::testing::Test {
protected:
    testing_support::UserSettingsFolder settings;
    // The installation directory has a blank in its name, as "Program Files" has.
    testing_support::TestInstallation installation{"Software\\Ombrix\\Tandora", "Tandora Test"};
    std::string spool = installation.spoolFolder();
    std::string windowStarts = installation.directory() + "\\window-starts.txt";

    void SetUp() override {
        ASSERT_TRUE(::CopyFileA((automation::programFolder() + "\\tnd-window-stand-in.exe").c_str(),
                                (installation.directory() + "\\Tnd3UI.exe").c_str(), FALSE));
        // One printer slot, no PDF output; the jobs have no pages, so nothing reaches a printer.
        set("Printers", "Available1", "1");
        set("Printers", "Printer1", "Tnd-PDF-A");
        set("PDF File", "yes", "0");
    }

    void set(const char* section, const char* key, const std::string& value) {
        ASSERT_TRUE(settings::writeString(settings.settingsFile(), section, key, value));
    }
    std::string setting(const char* section, const char* key) {
        return settings::readString(settings.settingsFile(), section, key, "<missing>", 16);
    }

    std::string writeJob(const std::string& name, const std::string& content = kPlainJob) {
        const std::string path = spool + "\\" + name + ".ini";
        testing_support::writeFile(path, content);
        return path;
    }

    static void startEngine(automation::Program& engine, const std::string& jobFile) {
        ASSERT_TRUE(engine.start(automation::siblingCommand("Tandora.exe", "\"" + jobFile + "\"")));
    }

    // Every box fails the test (and is dismissed, so that nothing hangs).
    static void expectEndWithoutBoxes(automation::Program& engine, DWORD exitCode) {
        ASSERT_TRUE(engine.waitForExit(20s));
        for (const auto& box : engine.boxes()) {
            ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
        }
        EXPECT_EQ(engine.exitCode(), exitCode);
    }

    // The complete lines the settings window stand-in has written: one per start.
    std::vector<std::string> windowStartLines() { return linesOf(testing_support::readFile(windowStarts)); }
};

TEST_F(EngineProcess, RunsAreSerialisedAndTheHandOverMutexHoldsTheFirstUntilItIsGivenUp) {
    set("Interactive Mode", "Enable", "1");
    set("Print Job", "Cancel", "0");
    const std::string first = writeJob("jobA");
    const std::string second = writeJob("jobB");

    // The test stands in for the settings window that owns the hand-over mutex until the user prints.
    platform::ScopedHandle handOver(::CreateMutexA(nullptr, TRUE, "Tnd3ExecWait"));
    ASSERT_TRUE(handOver);
    ASSERT_NE(::GetLastError(), DWORD(ERROR_ALREADY_EXISTS));

    automation::Program firstRun;
    startEngine(firstRun, first);
    ASSERT_TRUE(automation::waitUntil([&] { return windowStartLines().size() == 1; }, 10s));
    automation::Program secondRun;
    startEngine(secondRun, second);

    // The first run started the window, waited its 2000 ms and now waits for the hand-over mutex; the
    // second waits for the first. Neither goes on, however long the user takes.
    EXPECT_FALSE(
        automation::waitUntil([&] { return windowStartLines().size() > 1 || !fileExists(first); }, 4s));
    EXPECT_TRUE(firstRun.running());
    EXPECT_TRUE(secondRun.running());
    EXPECT_TRUE(fileExists(first));
    EXPECT_TRUE(fileExists(second));

    // The user presses Print.
    ASSERT_TRUE(::ReleaseMutex(handOver.get()));
    handOver.reset();
    expectEndWithoutBoxes(firstRun, 0);
    expectEndWithoutBoxes(secondRun, 0);
    EXPECT_FALSE(fileExists(first));
    EXPECT_FALSE(fileExists(second));

    // Each run started the window from the installation directory; the second only after the first
    // had deleted its job description file.
    const std::string window =
        "\"" + installation.directory() + "\\Tnd3UI.exe\"|" + installation.directory() + "|";
    const auto lines = windowStartLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], window + "jobA.ini,jobB.ini");
    EXPECT_EQ(lines[1], window + "jobB.ini");
}

TEST_F(EngineProcess, RunThatEndsEarlyLetsTheWaitingRunProceed) {
    const std::string broken = writeJob("jobA", "[Document]\r\nName=Report\r\nPaperSize=0\r\n");
    const std::string good = writeJob("jobB");

    automation::Program firstRun;
    startEngine(firstRun, broken);
    // The first run holds "Tnd3Existed" while its message is on the screen.
    const auto box = automation::waitForMessageBox(firstRun.processId(), 10s);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"Failed to get the paper size code.");
    EXPECT_EQ(box->caption, L"Tandora.exe");

    automation::Program secondRun;
    startEngine(secondRun, good);
    EXPECT_FALSE(automation::waitUntil([&] { return !fileExists(good); }, 2s));
    EXPECT_TRUE(secondRun.running());

    ASSERT_TRUE(automation::answerMessageBox(*box, IDOK));
    ASSERT_TRUE(firstRun.waitForExit(10s));
    EXPECT_EQ(firstRun.exitCode(), 1u);
    expectEndWithoutBoxes(secondRun, 0);
    EXPECT_FALSE(fileExists(good));
    EXPECT_TRUE(fileExists(broken)); // an early end leaves its job waiting
}

TEST_F(EngineProcess, DiscardedJobsAreCleanedAwayEvenWithAPdfHeldOpen) {
    set("Interactive Mode", "Enable", "1");
    set("Print Job", "Cancel", "1"); // the user closed the settings window
    const std::string job = writeJob("jobA");
    const std::string page = spool + "\\jobA-0.emf";
    const std::string viewed = spool + "\\jobA.pdf";
    const std::string other = spool + "\\old.pdf";
    for (const auto& file : {page, viewed, other}) {
        testing_support::writeFile(file, "x");
    }
    // A PDF viewer of this test holds one PDF open.
    const platform::ScopedFile held(::CreateFileA(viewed.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);

    automation::Program run;
    startEngine(run, job);
    ASSERT_TRUE(run.waitForExit(20s, [](const automation::MessageBoxInfo&) { return IDOK; }));
    EXPECT_EQ(run.exitCode(), 0u);
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(run.boxes()[0].caption, L"Delete .ini file");
    EXPECT_EQ(run.boxes()[0].text, std::wstring(job.begin(), job.end()));
    EXPECT_FALSE(fileExists(job));
    EXPECT_FALSE(fileExists(page));
    EXPECT_FALSE(fileExists(other));
    EXPECT_TRUE(fileExists(viewed));
    EXPECT_EQ(setting("Print Job", "Cancel"), "0");
}

} // namespace
