// The main dialog's start-up: arguments, languages and texts, printer lists, window chores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/settings_keys.h"
#include "window/resource.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using StartupTest = MainDialogTest;

// Each of these argument lists ends the program with exit code 0 and a hidden window. No printer
// enumeration and no settings file show that the check comes before both. Only the exact single
// "/m" leaves the dialog running.
TEST_F(StartupTest, OnlyExactlySlashMOpensTheWindowWhenNoJobWaits) {
    const std::vector<std::vector<std::wstring>> ending = {{}, {L"/M"}, {L"/mx"}, {L"/m", L"x"}, {L"m"}};
    for (const auto& arguments : ending) {
        // Cleared each round so a value left from the previous round cannot satisfy the checks.
        system.exitCode.reset();
        spooler.enumBufferSizes.clear();
        open(Language::English, arguments);
        EXPECT_EQ(system.exitCode, std::optional<UINT>(0)) << arguments.size();
        EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(0));
        EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd()));
        // Nothing after the count ran: no printer was listed, no settings file was made.
        EXPECT_THAT(spooler.enumBufferSizes, IsEmpty());
        EXPECT_FALSE(testing_support::fileExists(settingsFile()));
    }
    system.exitCode.reset();
    open(Language::English, {L"/m"});
    EXPECT_FALSE(system.exitCode.has_value());
    EXPECT_FALSE(dialog->endedWith().has_value());
}

// Both .ini and .INI job files count, while the .emf file does not, so the count is 2. A waiting
// job keeps the window open even with no arguments.
TEST_F(StartupTest, AWaitingJobKeepsTheWindowOpenWithoutArguments) {
    addWaitingJob("job1.ini");
    addWaitingJob("job2.INI");
    testing_support::writeFile(spoolFolder() + "\\job1.emf", "page");
    open(Language::English, {});
    EXPECT_FALSE(system.exitCode.has_value());
    EXPECT_EQ(dialog->waitingJobCount(), 2);
    EXPECT_EQ(textOf(IDC_JOB_COUNT), "Print Job(s) 2");
}

// The expected texts of one language, in UTF-8. The window title and menu strings are read as
// UTF-8. Group name and caption are passed through ansi because the dialog keeps them in the ANSI
// code page.
struct LanguageTexts {
    Language language;
    std::string title;
    std::string defaultGroup;
    std::string caption;
    std::vector<std::pair<int, std::string>> controls;
    std::vector<std::pair<UINT, std::string>> menuItems;
    std::string systemMenuItem;
};

class StartupLanguageTest : public MainDialogTest, public ::testing::WithParamInterface<LanguageTexts> {};

TEST_P(StartupLanguageTest, EveryTextFollowsTheLanguage) {
    const LanguageTexts& expected = GetParam();
    open(expected.language);
    EXPECT_EQ(dialog->language(), expected.language);
    EXPECT_EQ(framework::Control(dialog->GetSafeHwnd()).textUtf8(), expected.title);
    EXPECT_EQ(dialog->defaultGroupName(), ansi(expected.defaultGroup));
    EXPECT_EQ(dialog->messageCaption(), ansi(expected.caption));
    for (const auto& [id, text] : expected.controls) {
        EXPECT_EQ(textOf(id), text) << "control " << id;
    }
    HMENU menu = ::GetMenu(dialog->GetSafeHwnd());
    ASSERT_NE(menu, nullptr);
    for (const auto& [command, text] : expected.menuItems) {
        // Menu strings are read by command id into 128 wide characters.
        wchar_t item[128] = {};
        ::GetMenuStringW(menu, command, item, 128, MF_BYCOMMAND);
        EXPECT_EQ(platform::narrow(item, CP_UTF8), text) << "menu command " << command;
    }
    HMENU systemMenu = ::GetSystemMenu(dialog->GetSafeHwnd(), FALSE);
    wchar_t versionItem[128] = {};
    ::GetMenuStringW(systemMenu, IDM_ABOUTBOX, versionItem, 128, MF_BYCOMMAND);
    EXPECT_EQ(platform::narrow(versionItem, CP_UTF8), expected.systemMenuItem);
    // The current group is the default one, under its name in that language.
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), ansi(expected.defaultGroup));
    EXPECT_EQ(setting("Print Group", "Current Selected"), ansi(expected.defaultGroup));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StartupLanguageTest,
    ::testing::Values(LanguageTexts{Language::Japanese,
                                    "タンドラ３(設定ウインドウ)",
                                    "既定",
                                    "タンドラ ３",
                                    {{IDC_INTERACTIVE, "確認モード(&I)"},
                                     {IDC_JOB_COUNT, "印刷ジョブ 0"},
                                     {IDC_PRINT, "印刷(&P)"},
                                     {IDC_EDIT_GROUPS, "保存/削除"},
                                     {IDC_PDF_ON, "PDF ファイルを作成 :"},
                                     {IDC_PDF_OPEN, "開く"},
                                     {IDC_PDF_DETAILS, "詳細"},
                                     {IDC_SLOT1_ENABLE, "1."},
                                     {IDC_SLOT10_ENABLE, "10."},
                                     {IDC_SLOT4_SETTING, "設定"}},
                                    {{ID_LOG_SWITCH, "ログファイルを作成する(&L)"},
                                     {ID_SHOW_LOG_FOLDER, "ログフォルダーを表示する(&S)..."},
                                     {ID_PAPER_SIZE, "Tandora の規定の用紙サイズ(&P)..."},
                                     {ID_FILE_CLOSE, "閉じる(&C)"},
                                     {ID_HELP_OPEN, "ヘルプを開く(&H)..."},
                                     {ID_APP_VERSION, "バージョン(&A)..."}},
                                    "バージョン情報 タンドラ３(&A)..."},
                      LanguageTexts{Language::English,
                                    "Tandora 3(Setting Window)",
                                    "Default",
                                    "Tandora 3",
                                    {{IDC_INTERACTIVE, "&Interactive"},
                                     {IDC_JOB_COUNT, "Print Job(s) 0"},
                                     {IDC_PRINT, "&Print"},
                                     {IDC_EDIT_GROUPS, "保存/削除"},
                                     {IDC_PDF_ON, "Create PDF file:"},
                                     {IDC_PDF_OPEN, "Open"},
                                     {IDC_PDF_DETAILS, "Details"},
                                     {IDC_SLOT1_ENABLE, "1."},
                                     {IDC_SLOT10_ENABLE, "10."},
                                     {IDC_SLOT4_SETTING, "Setting"}},
                                    {{ID_LOG_SWITCH, "Create &log file"},
                                     {ID_SHOW_LOG_FOLDER, "&Show log folder..."},
                                     {ID_PAPER_SIZE, "Tandora default &paper size..."},
                                     {ID_FILE_CLOSE, "&Close"},
                                     {ID_HELP_OPEN, "&Help..."},
                                     {ID_APP_VERSION, "&About..."}},
                                    "Version Tandora3(&A)..."}));

// "Tandora" is left out while "Tandora2" stays, so only the whole name is matched. The 128-byte
// name is dropped and the 127-byte one kept. The order ignores case: "alpha" comes before names
// that start with upper-case letters.
TEST_F(StartupTest, PrinterListsOfferEveryPrinterButTheVirtualOneSortedAfterAnEmptyEntry) {
    const std::string longest(127, 'L');
    spooler.printers = std::vector<std::string>{"Tnd-B", "Tandora", "Tandora2",           "alpha",
                                                "Tnd-A", longest,   std::string(128, 'M')};
    open();
    for (const auto& row : window::kSlotControls) {
        EXPECT_THAT(comboEntries(row.printer),
                    ElementsAre("", "alpha", longest, "Tandora2", "Tnd-A", "Tnd-B"))
            << "slot " << row.slot;
    }
    // First a 12-byte buffer, then the size the spooler asked for; and never again, not even on a reload.
    ASSERT_EQ(spooler.enumBufferSizes.size(), 2u);
    // The first call's 12-byte buffer is too small, and the spooler answers with the size it
    // needs. The second call uses that size. A reload adds no further calls, so the list is built
    // once per dialog.
    EXPECT_EQ(spooler.enumBufferSizes[0], 12u);
    EXPECT_GT(spooler.enumBufferSizes[1], 12u);
    EXPECT_TRUE(dialog->ReloadSettings());
    EXPECT_EQ(spooler.enumBufferSizes.size(), 2u);
}

// A failed enumeration gives one unowned error box, and every list holds only the empty entry.
TEST_F(StartupTest, ASpoolerThatCannotListPrintersLeavesOnlyTheEmptyEntry) {
    spooler.enumError = ERROR_ACCESS_DENIED;
    open(Language::Japanese);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ansi("プリンタが見つかりません。"));
    EXPECT_EQ(boxes[0].caption, ansi("タンドラ ３"));
    EXPECT_EQ(boxes[0].style, UINT(MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_THAT(comboEntries(IDC_SLOT7_PRINTER), ElementsAre(""));
}

// The about entry is the last item of the system menu, with a separator just before it. The big
// icon, the small icon and the drag icon are all set.
TEST_F(StartupTest, TheSystemMenuEntryAndIconAreSet) {
    open();
    HMENU systemMenu = ::GetSystemMenu(dialog->GetSafeHwnd(), FALSE);
    const int count = ::GetMenuItemCount(systemMenu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(::GetMenuItemID(systemMenu, count - 1), UINT(IDM_ABOUTBOX));
    EXPECT_EQ(::GetMenuState(systemMenu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_NE(::SendMessageW(dialog->GetSafeHwnd(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(::SendMessageW(dialog->GetSafeHwnd(), WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(::SendMessageW(dialog->GetSafeHwnd(), WM_QUERYDRAGICON, 0, 0), 0);
}

// The window is found by its ANSI title and shown with SW_SHOWNA, which does not activate it. Only
// then is it raised and made the foreground window.
TEST_F(StartupTest, TheWindowIsBroughtForwardByItsTitle) {
    open(Language::Japanese);
    ASSERT_GE(ui.windowCalls.size(), 4u);
    EXPECT_EQ(ui.windowCalls[0].function, "FindWindowA");
    EXPECT_EQ(ui.windowCalls[0].text, ansi("タンドラ３(設定ウインドウ)"));
    EXPECT_EQ(ui.windowCalls[1].function, "ShowWindow");
    EXPECT_EQ(ui.windowCalls[1].argument, SW_SHOWNA);
    EXPECT_EQ(ui.windowCalls[2].function, "BringWindowToTop");
    EXPECT_EQ(ui.windowCalls[3].function, "SetForegroundWindow");
}

// The ways the settings path can fail at start: the window says so before it ends, every time.
enum class SettingsPathFailure {
    // The shell reports no application data folder.
    NoApplicationDataFolder, // the shell cannot name the folder
    // The settings folder cannot be created.
    FolderCannotBeMade,      // the settings folder's parent does not exist
    // The settings file path is too long for its buffer.
    PathTooLong,             // the settings file's path would not fit its 260-byte buffer
};

class SettingsPathFailureTest : public MainDialogTest,
                                public ::testing::WithParamInterface<SettingsPathFailure> {};

// Every failure gives one information box with English buttons. The program then ends with exit
// code 1, and the hand-over mutex is not held.
TEST_P(SettingsPathFailureTest, TheWindowEndsAfterItsMessage) {
    switch (GetParam()) {
    case SettingsPathFailure::NoApplicationDataFolder:
        shell.folders.erase(CSIDL_APPDATA);
        break;
    case SettingsPathFailure::FolderCannotBeMade:
        // "Missing" is never created, so the settings folder under it cannot be made.
        shell.folders[CSIDL_APPDATA] = root / "Missing\\Roaming";
        break;
    case SettingsPathFailure::PathTooLong: {
        // An existing folder whose "\\Tandora\\Tandi.ini" ends beyond 260 bytes.
        const std::string base = root / "Long";
        // base plus "\\" plus kPathLimit - base.size() - 18 characters gives a folder path of
        // kPathLimit - 17 bytes. Adding the 18 bytes of "\\Tandora\\Tandi.ini" makes kPathLimit +
        // 1 bytes, one past the limit.
        const std::string folder = base + "\\" + std::string(settings::kPathLimit - base.size() - 18, 'a');
        testing_support::createFolders(folder);
        shell.folders[CSIDL_APPDATA] = folder;
        break;
    }
    }
    open(Language::English);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can not get Application data path");
    EXPECT_EQ(boxes[0].caption, "Tandora 3");
    EXPECT_EQ(boxes[0].style, UINT(MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST));
    EXPECT_EQ(boxes[0].language, platform::kEnglishButtons);
    EXPECT_EQ(system.exitCode, std::optional<UINT>(1));
    EXPECT_FALSE(dialog->ownsHandOverMutex());
}

INSTANTIATE_TEST_SUITE_P(Startup, SettingsPathFailureTest,
                         ::testing::Values(SettingsPathFailure::NoApplicationDataFolder,
                                           SettingsPathFailure::FolderCannotBeMade,
                                           SettingsPathFailure::PathTooLong));

// "Work" is current at open. After the Default folder exists and a reload, the file's current
// group is blanked. Minimising then writes "Default" back to the file and selects it in the list.
TEST_F(StartupTest, MinimisingMakesTheDefaultGroupCurrentWhenTheFileLostIt) {
    testing_support::createFolders(settingsFolder() + "\\Work");
    writeSetting("Print Group", "Current Selected", "Work");
    open();
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), "Work");
    testing_support::createFolders(settingsFolder() + "\\Default");
    EXPECT_TRUE(dialog->ReloadSettings());
    writeSetting("Print Group", "Current Selected", "");
    ::SendMessageW(dialog->GetSafeHwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(setting("Print Group", "Current Selected"), "Default");
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), "Default");
}

} // namespace
} // namespace window_tests
