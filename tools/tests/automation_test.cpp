// The automation helper against its target dialog in another process: finding, reading and driving
// controls as a user, message boxes expected and unexpected, and waits that end at their limits.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "automation_target.h"
#include "testing/program.h"

namespace {

using namespace std::chrono_literals;

// Must equal the target's caption, because the window and message box searches compare it whole.
constexpr wchar_t kCaption[] = L"Automation Target 自動";

std::string targetCommand(const std::string& arguments = {}) {
    return automation::siblingCommand("tnd-automation-target.exe", arguments);
}

// Each test starts a fresh target and waits for its dialog; TearDown closes it and reports a
// failure for every message box the Program recorded meanwhile.
class AutomationTarget : public ::testing::Test {
protected:
    automation::Program target;
    HWND dialog = nullptr;

    void SetUp() override {
        ASSERT_TRUE(target.start(targetCommand()));
        // Matching the caption, the standard dialog class "#32770" and the process id keeps a
        // dialog of any other running instance from being picked.
        dialog = automation::waitForWindow({kCaption, L"#32770", target.processId()}, 30s);
        ASSERT_NE(dialog, nullptr) << "the target dialog did not appear";
    }

    void TearDown() override {
        // Without a dialog, SetUp already failed and there is nothing to close.
        if (dialog != nullptr) {
            automation::postClose(dialog);
            // A target that ignored the close would fail here rather than being left running.
            EXPECT_TRUE(target.waitForExit(20s));
            for (const auto& box : target.boxes()) {
                ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
            }
        }
    }

    [[nodiscard]] std::wstring log() const { return automation::controlText(dialog, IDC_TARGET_LOG); }
    // True when the line reached the log within the limit (notifications may be posted).
    [[nodiscard]] bool logged(const std::wstring& line) const {
        // Matching the line with its "\r\n" stops a prefix from counting, e.g. "EN_CHANGE 103
        // hello" does not match the line "EN_CHANGE 103 hello 世界".
        return automation::waitUntil([&] { return log().find(line + L"\r\n") != std::wstring::npos; }, 5s);
    }
};

TEST_F(AutomationTarget, ReadsTheControlsOfAnotherProcess) {
    EXPECT_EQ(automation::windowText(dialog), kCaption);
    // The sorted combo box's items, Japanese included: the wide messages carry them whole.
    EXPECT_EQ(automation::comboItems(dialog, IDC_TARGET_COMBO),
              (std::vector<std::wstring>{L"Tnd-PDF-A", L"Tnd-PDF-B", L"日本語プリンタ"}));
    // No item is chosen when the dialog opens.
    EXPECT_FALSE(automation::comboSelection(dialog, IDC_TARGET_COMBO).has_value());
    EXPECT_EQ(automation::checkState(dialog, IDC_TARGET_CHECK), BST_UNCHECKED);
    EXPECT_TRUE(automation::isEnabled(dialog, IDC_TARGET_ASK));
    // The dialog's code never touches this control, so its disabled state comes from the dialog's
    // resource.
    EXPECT_FALSE(automation::isEnabled(dialog, IDC_TARGET_DISABLED));
    // A control the dialog does not have.
    EXPECT_FALSE(automation::checkState(dialog, 999).has_value());
    EXPECT_TRUE(automation::comboItems(dialog, 999).empty());
}

TEST_F(AutomationTarget, DrivenControlsNotifyTheirOwnerAsAUsersActionsDo) {
    // The call returns once the state is set; the click notification is awaited separately below.
    EXPECT_TRUE(automation::setChecked(dialog, IDC_TARGET_CHECK, true));
    EXPECT_EQ(automation::checkState(dialog, IDC_TARGET_CHECK), BST_CHECKED);
    EXPECT_TRUE(logged(L"BN_CLICKED 101 1"));
    // Already checked: no second click.
    EXPECT_TRUE(automation::setChecked(dialog, IDC_TARGET_CHECK, true));
    // Unchecking clicks once more and logs the state 0.
    EXPECT_TRUE(automation::setChecked(dialog, IDC_TARGET_CHECK, false));
    EXPECT_TRUE(logged(L"BN_CLICKED 101 0"));

    EXPECT_TRUE(automation::selectComboItem(dialog, IDC_TARGET_COMBO, L"日本語プリンタ"));
    EXPECT_EQ(automation::comboSelection(dialog, IDC_TARGET_COMBO), L"日本語プリンタ");
    EXPECT_TRUE(logged(L"CBN_SELCHANGE 102 日本語プリンタ"));
    // Only an exact match is chosen; the selection stays.
    EXPECT_FALSE(automation::selectComboItem(dialog, IDC_TARGET_COMBO, L"tnd-pdf-a"));
    EXPECT_EQ(automation::comboSelection(dialog, IDC_TARGET_COMBO), L"日本語プリンタ");

    EXPECT_EQ(automation::listItems(dialog, IDC_TARGET_LIST),
              (std::vector<std::wstring>{L"first", L"second", L"第三"}));
    EXPECT_FALSE(automation::listSelection(dialog, IDC_TARGET_LIST).has_value());
    EXPECT_TRUE(automation::selectListItem(dialog, IDC_TARGET_LIST, L"第三"));
    EXPECT_EQ(automation::listSelection(dialog, IDC_TARGET_LIST), L"第三");
    EXPECT_TRUE(logged(L"LBN_SELCHANGE 107 第三"));
    // "First" differs from "first" only in case, so nothing is chosen.
    EXPECT_FALSE(automation::selectListItem(dialog, IDC_TARGET_LIST, L"First"));

    EXPECT_TRUE(automation::setEditText(dialog, IDC_TARGET_EDIT, L"hello 世界"));
    EXPECT_EQ(automation::controlText(dialog, IDC_TARGET_EDIT), L"hello 世界");
    EXPECT_TRUE(logged(L"EN_CHANGE 103 hello 世界"));

    // The target logs this as a WM_COMMAND for IDM_TARGET_COMMAND.
    EXPECT_TRUE(automation::postCommand(dialog, IDM_TARGET_COMMAND));
    EXPECT_TRUE(logged(L"COMMAND 40001"));

    // Equal first and last positions mean the line occurs once, so the second setChecked(true)
    // above sent no click.
    const std::wstring all = log();
    EXPECT_EQ(all.find(L"BN_CLICKED 101 1"), all.rfind(L"BN_CLICKED 101 1"))
        << "the check box was clicked twice";
}

TEST_F(AutomationTarget, ReadsAndAnswersTheMessageBoxAButtonOpens) {
    // The button opens a modal box, so the click must not wait for it.
    ASSERT_TRUE(automation::postClick(dialog, IDC_TARGET_ASK));
    // Searches the target's process for a box for up to 20 seconds.
    const auto box = automation::waitForMessageBox(target.processId(), 20s);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, kCaption);
    EXPECT_EQ(box->text, L"続けますか？ Continue?");
    // The buttons come in the box's order, Yes before No.
    ASSERT_EQ(box->buttons.size(), 2u);
    EXPECT_EQ(box->buttons[0].first, IDYES);
    EXPECT_EQ(box->buttons[1].first, IDNO);
    EXPECT_EQ(automation::dismissingButton(*box), IDYES) << "neither OK nor Cancel: the first button";
    // Answering ends the target's MessageBoxW call, which then logs the answer's identifier.
    EXPECT_TRUE(automation::answerMessageBox(*box, IDNO));
    EXPECT_TRUE(logged(L"ANSWER " + std::to_wstring(IDNO)));
}

// No fixture here: the target only shows a box and exits, and the Program must dismiss the box
// itself for waitForExit to succeed.
TEST(AutomationProgram, AnUnexpectedMessageBoxIsRecordedAndDismissedNotWaitedFor) {
    automation::Program target;
    ASSERT_TRUE(target.start(targetCommand("/box Surprise")));
    ASSERT_TRUE(target.waitForExit(30s));
    EXPECT_EQ(target.exitCode(), 0u);
    ASSERT_EQ(target.boxes().size(), 1u);
    EXPECT_EQ(target.boxes()[0].text, L"Surprise");
    // Both the caption and the text are "Surprise" here, followed by the box's one button in
    // brackets.
    EXPECT_EQ(automation::describe(target.boxes()[0]), "Surprise: Surprise [OK]");
}

TEST(AutomationProgram, ClosingTheDialogEndsTheProgramWithItsExitCode) {
    automation::Program target;
    ASSERT_TRUE(target.start(targetCommand()));
    HWND dialog = automation::waitForWindow({kCaption, L"", target.processId()}, 30s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(automation::postClose(dialog));
    ASSERT_TRUE(target.waitForExit(20s));
    // 3 is the exit code the target uses when its dialog is closed.
    EXPECT_EQ(target.exitCode(), 3u);
    EXPECT_TRUE(automation::waitForWindowGone(dialog, 1s));
}

TEST(AutomationProgram, WaitsEndAtTheirLimits) {
    // The whole test must finish within 15 seconds, which holds only if each wait below returns at
    // its limit.
    const auto start = std::chrono::steady_clock::now();
    // A caption that no window has.
    EXPECT_EQ(automation::waitForWindow({L"No such window 4711"}, 300ms), nullptr);
    // This test process shows no message box, so the wait runs out after 300 ms.
    EXPECT_FALSE(automation::waitForMessageBox(::GetCurrentProcessId(), 300ms).has_value());

    automation::Program hanging;
    ASSERT_TRUE(hanging.start(targetCommand("/hang")));
    // The "/hang" target still runs after 500 ms, and exitCode reports STILL_ACTIVE while it does.
    EXPECT_FALSE(hanging.waitForExit(500ms));
    EXPECT_TRUE(hanging.running());
    EXPECT_EQ(hanging.exitCode(), static_cast<DWORD>(STILL_ACTIVE));
    // running() is already false right after kill returns.
    hanging.kill();
    EXPECT_FALSE(hanging.running());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);

    automation::Program missing;
    // A program file that does not exist cannot be started, and waiting on a Program that never
    // started returns false.
    EXPECT_FALSE(missing.start("\"C:\\no\\such\\program.exe\""));
    EXPECT_FALSE(missing.waitForExit(100ms));
}

// A process that someone else started, taken on as one's own: found among its starter's children
// and by its program's name, then awaited with its exit code.
TEST(AutomationProgram, AttachesToAProcessItFindsByStarterAndByName) {
    automation::Program started;
    ASSERT_TRUE(started.start(targetCommand()));
    // The target started above is among this process's children.
    const auto children = automation::childProcesses(::GetCurrentProcess());
    EXPECT_NE(std::find(children.begin(), children.end(), started.processId()), children.end());
    // An upper-case name still finds it, so names are compared without regard to case.
    const auto named = automation::processesNamed(L"TND-AUTOMATION-TARGET.EXE");
    ASSERT_NE(std::find(named.begin(), named.end(), started.processId()), named.end());
    EXPECT_TRUE(automation::processesNamed(L"automation-target.exe").empty()) << "a whole name only";

    automation::Program attached;
    // Takes on the running process by its id alone.
    ASSERT_TRUE(attached.attach(started.processId()));
    HWND dialog = automation::waitForWindow({kCaption, L"", started.processId()}, 30s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(automation::postClose(dialog));
    ASSERT_TRUE(attached.waitForExit(20s));
    EXPECT_EQ(attached.exitCode(), 3u);
    EXPECT_FALSE(attached.attach(started.processId())) << "an ended process is not taken on";
}

// tnd-automate wait-end, as the demo uses it after submitting a job: its exit code tells whether
// the program ended in time without showing a message box, whose text it prints.
TEST(AutomateCommand, WaitEndTellsWhetherTheProgramEndedCleanlyInTime) {
    // One target mode, the limit given to wait-end, the exit code expected from tnd-automate, and
    // part of what it prints.
    struct Row {
        const char* targetArguments;
        const char* limit;
        DWORD exitCode;
        const char* printed; // part of what tnd-automate prints
    };
    // Both rows expect exit code 1: one because a message box was shown, the other because the
    // target still runs at the limit.
    for (const Row& row : {Row{"/box Trouble", "30000", 1, "message box: Surprise: Trouble [OK]"},
                           Row{"/hang", "500", 1, "tnd-automation-target.exe still runs"}}) {
        automation::Program target;
        ASSERT_TRUE(target.start(targetCommand(row.targetArguments)));
        automation::Program waiter;
        ASSERT_TRUE(waiter.start(
            automation::siblingCommand("tnd-automate.exe",
                                       std::string("wait-end tnd-automation-target.exe ") + row.limit),
            true));
        ASSERT_TRUE(waiter.waitForExit(60s)) << row.targetArguments;
        EXPECT_EQ(waiter.exitCode(), row.exitCode) << row.targetArguments;
        EXPECT_NE(waiter.output().find(row.printed), std::string::npos)
            << row.targetArguments << ": " << waiter.output();
        // Ends this row's target whatever the row's outcome, before the next row starts another.
        target.kill();
    }
    // With no limit given and no target running, wait-end reports the program as ended with code
    // 0.
    automation::Program waiter;
    ASSERT_TRUE(
        waiter.start(automation::siblingCommand("tnd-automate.exe", "wait-end tnd-automation-target.exe")));
    ASSERT_TRUE(waiter.waitForExit(60s));
    EXPECT_EQ(waiter.exitCode(), 0u) << "nothing runs: ended";
}

} // namespace
