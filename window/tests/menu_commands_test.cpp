// The menu commands of the main window: the job log switch and folder, the paper size tool, Close,
// help and the version dialog from both menus; the shell through its double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include "platform/message_box.h"
#include "platform/text.h"
#include "testing/window_watcher.h"
#include "window/resource.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

using ::testing::ElementsAre;
using testing_support::WindowWatcher;
using Execution = testing_support::RecordedShellExecute;

// Fixture for the main window's menu. TearDown also checks every test for windows the watcher did
// not expect and for expected windows that never came.
class MenuCommandsTest : public MainDialogTest {
protected:
    // The base teardown runs before the watcher is checked, so windows that come up while it runs
    // are counted too.
    void TearDown() override {
        MainDialogTest::TearDown();
        EXPECT_THAT(watcher.unexpectedWindows(), ::testing::IsEmpty());
        EXPECT_EQ(watcher.pendingHandlers(), 0u) << "an expected window never came";
    }

    // Sends WM_COMMAND with notification code 0 and no control handle, as a menu pick does.
    // SendMessageW returns only after the window has handled the command.
    void command(UINT id) { ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    [[nodiscard]] bool logChecked() const {
        // Reads the check mark straight from the window's menu, so it shows what the user sees
        // rather than the dialog's own flag.
        return (::GetMenuState(::GetMenu(dialog->GetSafeHwnd()), ID_LOG_SWITCH, MF_BYCOMMAND) & MF_CHECKED) !=
               0;
    }
    // The folder the log switch is expected to make, below the folder commonAppData() returns.
    [[nodiscard]] std::string logFolder() const { return commonAppData() + "\\Tandora\\Log"; }

    // Checks that exactly one box was shown and compares all five recorded fields. The ASSERT
    // leaves only this helper, so the calling test goes on after a wrong count.
    void expectBox(const std::string& text, const std::string& caption, HWND owner, UINT style,
                   WORD language) {
        const auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, caption);
        EXPECT_EQ(boxes[0].owner, owner);
        EXPECT_EQ(boxes[0].style, style);
        EXPECT_EQ(boxes[0].language, language);
    }

    // The folder of the running test program, with its final backslash.
    [[nodiscard]] static std::string programFolder() {
        char path[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder(path);
        // If the path has no backslash, find_last_of gives npos, npos + 1 wraps to 0, and the
        // result is empty.
        return folder.substr(0, folder.find_last_of('\\') + 1);
    }

    // Shared by every test of the fixture; VersionTest registers its expected windows on it.
    WindowWatcher watcher{L"Tandora 3(Setting Window)"};
};

TEST_F(MenuCommandsTest, TheLogSwitchMakesTheFoldersAndRecordsPathThenFlag) {
    open();
    EXPECT_FALSE(logChecked());
    // The first use turns logging on: it makes the log folder and records Path and Enable=1. The
    // second use turns logging off and writes only Enable=0, so Path keeps its value.
    command(ID_LOG_SWITCH);
    EXPECT_TRUE(dialog->logOn());
    EXPECT_TRUE(logChecked());
    EXPECT_TRUE(testing_support::folderExists(logFolder()));
    EXPECT_EQ(placementSetting("Log File", "Path"), logFolder());
    EXPECT_EQ(placementSetting("Log File", "Enable"), "1");
    command(ID_LOG_SWITCH);
    EXPECT_FALSE(dialog->logOn());
    EXPECT_FALSE(logChecked());
    EXPECT_EQ(placementSetting("Log File", "Enable"), "0");
}

TEST_F(MenuCommandsTest, TheLogSwitchStartsFromThePlacementFile) {
    // WritePrivateProfileStringA does not make missing folders, so the settings folder is made
    // first for the flag to land in the placement file.
    testing_support::createFolders(settingsFolder());
    ::WritePrivateProfileStringA("Log File", "Enable", "1", placementFile().c_str());
    open();
    // The check mark at open comes from Enable=1 in the placement file, before any use of the
    // switch.
    EXPECT_TRUE(logChecked());
    command(ID_LOG_SWITCH);
    EXPECT_FALSE(logChecked());
    EXPECT_EQ(placementSetting("Log File", "Enable"), "0");
}

// Where the log folders cannot be made the check mark still flips, but the engine goes on as before.
class LogFolderNotMadeTest : public MenuCommandsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LogFolderNotMadeTest, TheCheckMarkFlipsButEnableStays) {
    testing_support::createFolders(settingsFolder());
    ::WritePrivateProfileStringA("Log File", "Enable", "0", placementFile().c_str());
    open(Language::Japanese);
    const std::string& how = GetParam();
    // Kept so the all-users folder can be restored for the second half of the test.
    const std::string commonFolder = shell.folders[CSIDL_COMMON_APPDATA];
    // There are three ways to make the folder impossible to create: a path two levels below a
    // folder that does not exist, no all-users folder known to the shell double, or a file
    // standing where the log folder must go.
    if (how == "MissingParent") {
        shell.folders[CSIDL_COMMON_APPDATA] = root / "missing\\deeper";
    } else if (how == "NoAllUsersFolder") {
        shell.folders.erase(CSIDL_COMMON_APPDATA);
    } else if (how == "FileNamedLog") {
        testing_support::createFolders(commonAppData() + "\\Tandora");
        testing_support::writeFile(logFolder(), "not a folder");
    }
    command(ID_LOG_SWITCH);
    // This failure box has no owner and only the error icon. The menu-handle box below is also
    // task-modal and topmost.
    expectBox(ansi("Tandora フォルダーを作成できません。"), "Tandora.exe", nullptr, MB_ICONERROR,
              platform::kJapaneseButtons);
    EXPECT_TRUE(dialog->logOn());
    EXPECT_TRUE(logChecked());
    // On failure neither key is written: Enable keeps the 0 written before open, and Path stays
    // absent, which reads back as "<missing>".
    EXPECT_EQ(placementSetting("Log File", "Enable"), "0");
    EXPECT_EQ(placementSetting("Log File", "Path"), "<missing>");

    // Once the folders can be made, the next use writes the flag as it then stands.
    shell.folders[CSIDL_COMMON_APPDATA] = commonFolder;
    ::DeleteFileA(logFolder().c_str());
    // logOn was left true, so this use turns it off, shows no box, and writes Enable=0 and the
    // path. Only the FileNamedLog cause leaves a file to delete; in the other causes DeleteFileA
    // simply fails.
    command(ID_LOG_SWITCH);
    EXPECT_THAT(ui.boxes, ::testing::IsEmpty());
    EXPECT_FALSE(logChecked());
    EXPECT_EQ(placementSetting("Log File", "Enable"), "0");
    EXPECT_EQ(placementSetting("Log File", "Path"), logFolder());
}

// The lambda names each instance after its cause string.
INSTANTIATE_TEST_SUITE_P(Causes, LogFolderNotMadeTest,
                         ::testing::Values("MissingParent", "NoAllUsersFolder", "FileNamedLog"),
                         [](const auto& info) { return info.param; });

TEST_F(MenuCommandsTest, WithoutAMenuTheLogSwitchSaysSoAndGoesOn) {
    open();
    // The menu is detached, not destroyed, so its handle is kept here and freed at the end. A
    // detached menu is not destroyed with the window.
    HMENU menu = ::GetMenu(dialog->GetSafeHwnd());
    ASSERT_TRUE(::SetMenu(dialog->GetSafeHwnd(), nullptr));
    command(ID_LOG_SWITCH);
    // Without a menu the check mark cannot be set, yet the flag still turns on and Enable=1 is
    // written.
    expectBox("Cannot obtain menu handle.", "Tandora.exe", nullptr, MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST,
              platform::kEnglishButtons);
    EXPECT_TRUE(dialog->logOn());
    EXPECT_EQ(placementSetting("Log File", "Enable"), "1");
    ::DestroyMenu(menu);
}

TEST_F(MenuCommandsTest, ShowingTheLogFolderBeforeAnyLogSwitchSaysItIsNotFound) {
    open(Language::English);
    command(ID_SHOW_LOG_FOLDER);
    // The text is pinned in Japanese while the buttons follow the English window language. Nothing
    // is explored because no Path has been recorded yet.
    expectBox(ansi("Log フォルダーが見つかりません。"), "Tandora.exe", nullptr,
              MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
    EXPECT_THAT(shell.executions, ::testing::IsEmpty());
}

TEST_F(MenuCommandsTest, ShowingTheLogFolderExploresTheRecordedPath) {
    open();
    command(ID_LOG_SWITCH);
    // The recorded path counts, not where the folder would be now.
    ::WritePrivateProfileStringA("Log File", "Path", "D:\\Logs of Tandora", placementFile().c_str());
    // SE_ERR_PNF is 32 or below, so the shell double reports the explore as failed.
    shell.executeResult = SE_ERR_PNF;
    command(ID_SHOW_LOG_FOLDER);
    // The path is read from the placement file at click time and explored with the "explore" verb,
    // owned by the main window.
    EXPECT_THAT(shell.executions,
                ElementsAre(Execution{dialog->GetSafeHwnd(), "explore", "D:\\Logs of Tandora", std::nullopt,
                                      std::nullopt, SW_SHOWNORMAL}));
    // A failed explore is not reported.
    EXPECT_THAT(ui.boxes, ::testing::IsEmpty());
}

// One run of the paper size tool: the window language, the value the shell double returns from
// ShellExecute, and the expected box text.
struct ToolCase {
    Language language;
    INT_PTR result;
    std::string failure; // empty: no box
};

class PaperSizeToolTest : public MenuCommandsTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(PaperSizeToolTest, TheToolIsStartedByItsBareName) {
    open(GetParam().language);
    shell.executeResult = GetParam().result;
    command(ID_PAPER_SIZE);
    // The tool is passed by bare name with no folder, so the shell's own search decides where it
    // is found.
    EXPECT_THAT(shell.executions, ElementsAre(Execution{dialog->GetSafeHwnd(), "open", "Quillet.exe",
                                                        std::nullopt, std::nullopt, SW_SHOWNORMAL}));
    // Results above 32 mean success, so 33 and 42 show no box, while 32, SE_ERR_FNF and 0 show the
    // failure text. This box has no owner and English buttons in both languages.
    if (GetParam().failure.empty()) {
        EXPECT_THAT(ui.boxes, ::testing::IsEmpty());
    } else {
        expectBox(ansi(GetParam().failure), dialog->messageCaption(), nullptr,
                  MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, PaperSizeToolTest,
    ::testing::Values(ToolCase{Language::English, 33, ""}, ToolCase{Language::Japanese, 42, ""},
                      ToolCase{Language::English, SE_ERR_FNF,
                               "Can not start the paper size tool Quillet.exe."},
                      ToolCase{Language::English, 32, "Can not start the paper size tool Quillet.exe."},
                      ToolCase{Language::Japanese, 0, "用紙サイズツール Quillet.exe を起動できません。"}));

// One help language: the help file expected beside the program and the text shown when opening it
// fails.
struct HelpCase {
    Language language;
    std::string file;
    std::string failure;
};

class HelpTest : public MenuCommandsTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpTest, TheHelpFileOfTheLanguageBesideTheProgramIsOpened) {
    open(GetParam().language);
    // The current folder plays no part.
    char current[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, current);
    // The current directory is moved to the test root, so the expected path can only come from the
    // module's folder. If the move fails, the ASSERT stops the test with the directory unchanged.
    ASSERT_TRUE(::SetCurrentDirectoryA(root.path().c_str()));
    command(ID_HELP_OPEN);
    ::SetCurrentDirectoryA(current);
    // The file is opened with no verb, which means the default one, and with the full path built
    // from the running module's folder.
    EXPECT_THAT(shell.executions,
                ElementsAre(Execution{dialog->GetSafeHwnd(), std::nullopt, programFolder() + GetParam().file,
                                      std::nullopt, std::nullopt, SW_SHOWNORMAL}));
    EXPECT_THAT(ui.boxes, ::testing::IsEmpty());

    // The second open fails; unlike the paper size tool, this box is owned by the main window.
    shell.executeResult = SE_ERR_FNF;
    command(ID_HELP_OPEN);
    expectBox(ansi(GetParam().failure), dialog->messageCaption(), dialog->GetSafeHwnd(),
              MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpTest,
                         ::testing::Values(HelpCase{Language::Japanese, "Help.pdf", "Help.pdfを開けません。"},
                                           HelpCase{Language::English, "HelpEn.pdf",
                                                    "Can not open HelpEn.pdf"}));

TEST_F(MenuCommandsTest, CloseEndsTheWindowAsEscapeDoes) {
    open();
    command(ID_FILE_CLOSE);
    // File > Close ends the dialog with IDCANCEL, the result Escape gives.
    EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDCANCEL));
    EXPECT_EQ(setting("Print Job", "Cancel"), "0") << "no job waited, none was discarded";
}

struct VersionCase {
    Language language;
    std::wstring caption;
    std::string text;
    std::string button;
};

// Opens the version dialog from both entry points and reuses one set of captured fields between
// rounds.
class VersionTest : public MenuCommandsTest, public ::testing::WithParamInterface<VersionCase> {
protected:
    // The version dialog, expected once: its texts and icon are read, then its button closes it.
    void expectVersionDialog() {
        // The version dialog is modal, so its handler must be registered before the command. The
        // handler reads the text, the button and the icon, then clicks OK so the modal loop ends
        // and the sending call returns.
        watcher.expect(GetParam().caption, [this](HWND about) {
            shownText =
                platform::narrow(WindowWatcher::textOf(::GetDlgItem(about, IDC_VERSION_TEXT)), CP_UTF8);
            shownButton = platform::narrow(WindowWatcher::textOf(::GetDlgItem(about, IDOK)), CP_UTF8);
            // The first Static child is taken as the icon; STM_GETICON returns nonzero only when
            // an icon is set.
            HWND icon = ::FindWindowExW(about, nullptr, L"Static", nullptr);
            hasIcon = icon != nullptr && ::SendMessageW(icon, STM_GETICON, 0, 0) != 0;
            owner = ::GetWindow(about, GW_OWNER);
            ::SendMessageW(::GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
        });
    }
    void expectShown() {
        // Zero pending handlers proves the dialog appeared and was handled.
        EXPECT_EQ(watcher.pendingHandlers(), 0u);
        EXPECT_EQ(shownText, GetParam().text);
        EXPECT_EQ(shownButton, GetParam().button);
        EXPECT_TRUE(hasIcon);
        EXPECT_EQ(owner, dialog->GetSafeHwnd());
        // Clearing the text keeps the next round from passing on text left from this one.
        shownText.clear();
    }

    std::string shownText;
    std::string shownButton;
    bool hasIcon = false;
    HWND owner = nullptr;
};

TEST_P(VersionTest, TheVersionDialogOpensFromTheHelpMenuAndTheSystemMenu) {
    open(GetParam().language);
    expectVersionDialog();
    command(ID_APP_VERSION);
    expectShown();
    // Every system command from 16 to 31 is the version entry.
    for (const WPARAM systemCommand : {WPARAM(IDM_ABOUTBOX), WPARAM(0x1F)}) {
        // Each system command opens a new modal dialog, so each needs its own expectation.
        expectVersionDialog();
        ::SendMessageW(dialog->GetSafeHwnd(), WM_SYSCOMMAND, systemCommand, 0);
        expectShown();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, VersionTest,
    ::testing::Values(VersionCase{Language::Japanese, L"バージョン情報 ", "タンドラ3　 Version 4.7", "OK"},
                      VersionCase{Language::English, L"Version", "Tandora 3  Version 1.4", "&OK"}));

} // namespace
} // namespace window_tests
