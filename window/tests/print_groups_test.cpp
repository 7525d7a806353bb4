// Print groups on real folders: the group dialog's Save and Delete, choosing a group in the main window,
// storing the working files when the window closes, and names that cannot be folder names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include <windows.h>

#include <commctrl.h>

#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "testing/automation.h"
#include "testing/unix_command.h"
#include "window/edit_group_dialog.h"
#include "window/group_folders.h"
#include "window/resource.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

using ::testing::Contains;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::writeFile;

// Style of a box that asks whether to overwrite; kNotice below is the style of a box that only
// tells.
constexpr UINT kQuestion = MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST;
constexpr UINT kNotice = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST;

// The working files: slot 1 on Tnd-A with saved properties in _Prop0 and _Prop1; the current group
// "Office" and the default group exist as folders.
class PrintGroupsTest : public MainDialogTest {
protected:
    // Working files whose contents the tests later look for in group copies: "working 0" and
    // "working 1" mark where a copy came from.
    void prepareWorkingFiles() {
        writeSetting("Print Group", "Current Selected", "Office");
        writeSetting("Printers", "Printer1", "Tnd-A");
        writeSetting("Printers", "Available1", "1");
        writeSetting("Interactive Mode", "Enable", "1");
        writeFile(settingsFolder() + "\\_Prop0", "working 0");
        writeFile(settingsFolder() + "\\_Prop1", "working 1");
        testing_support::createFolders(group("Office"));
        testing_support::createFolders(group("Default"));
    }
    // Joins the settings folder and the name as they are, without checking the name.
    [[nodiscard]] std::string group(const std::string& name) const { return settingsFolder() + "\\" + name; }

    // The group dialog over the main window, modeless so that the test can act on it.
    std::unique_ptr<window::CEditPrtGrp> groupDialog(Language language = Language::English) {
        // The dialog shares the fixture's services, so its message boxes are answered from
        // ui.answers and collected for takeBoxes like the main window's.
        window::WindowServices services{spooler, ui, shell, system};
        // The main window is passed as owner, which is why the overwrite question is owned by the
        // main window's handle.
        auto groups = std::make_unique<window::CEditPrtGrp>(services, language, dialog->defaultGroupName(),
                                                            dialog->GetSafeHwnd());
        // Create shows the dialog modeless, so the test thread keeps control and drives it through
        // messages.
        EXPECT_TRUE(groups->Create());
        return groups;
    }
    static void enterName(const window::CEditPrtGrp& groups, const std::string& name) {
        ::SetWindowTextA(groups.GetDlgItem(IDC_GROUP_NAME), name.c_str());
    }
    // BM_CLICK is sent, not posted, so the button's handler has finished by the time press
    // returns.
    static void press(const window::CEditPrtGrp& groups, int button) {
        ::SendMessageW(groups.GetDlgItem(button), BM_CLICK, 0, 0);
    }
    // Setting the selection by message sends no notification, so LBN_SELCHANGE is sent by hand;
    // the handler then copies the picked name into the name field. A name not in the list gives
    // LB_ERR, which clears the selection.
    static void pick(const window::CEditPrtGrp& groups, const std::string& name) {
        const framework::ListBox list(groups.GetDlgItem(IDC_GROUP_LIST));
        list.SetCurSel(list.FindStringExact(-1, name));
        ::SendMessageW(groups.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_GROUP_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(groups.GetDlgItem(IDC_GROUP_LIST)));
    }
    // The group names as the application itself lists them from the settings folder.
    [[nodiscard]] std::vector<std::string> groupFolders() const {
        return window::groupFolderNames(settingsFolder());
    }
    // A Unix symbolic link `name` to `target` (Wine's own links make nothing).
    static void link(const std::string& target, const std::string& name) {
        // Runs ln -s in the Unix shell with both paths turned into quoted Unix paths; a non-zero
        // exit status fails the test.
        ASSERT_EQ(testing_support::runUnix(
                      "ln -s " + testing_support::shellQuote(testing_support::unixPath(target)) + " " +
                      testing_support::shellQuote(testing_support::unixPath(name))),
                  0);
    }
};

// A new name makes the group folder, copies the working files that exist (none is named _Prop2),
// ends the dialog with IDOK, records the name under Added and clears Deleted.
TEST_F(PrintGroupsTest, SavingUnderANewNameCopiesTheWorkingFiles) {
    prepareWorkingFiles();
    open();
    const auto groups = groupDialog();
    enterName(*groups, "Home");
    press(*groups, IDC_GROUP_SAVE);
    EXPECT_EQ(groups->endedWith(), std::optional<INT_PTR>(IDOK));
    EXPECT_EQ(readFile(group("Home") + "\\_Prop0"), "working 0");
    EXPECT_EQ(readFile(group("Home") + "\\_Prop1"), "working 1");
    EXPECT_FALSE(fileExists(group("Home") + "\\_Prop2"));
    EXPECT_EQ(setting("Print Group", "Added"), "Home");
    EXPECT_EQ(setting("Print Group", "Deleted"), "");
    // The group's copy was taken before the last save was recorded.
    EXPECT_THAT(readFile(group("Home") + "\\Tandi.ini"), Not(::testing::HasSubstr("Added=Home")));
    EXPECT_THAT(readFile(group("Home") + "\\Tandi.ini"), ::testing::HasSubstr("Printer1=Tnd-A"));
}

// The first Save is answered Cancel and must change nothing; the second is answered OK and
// overwrites.
TEST_F(PrintGroupsTest, SavingUnderAnExistingNameAsksFirst) {
    prepareWorkingFiles();
    testing_support::createFolders(group("Home"));
    writeFile(group("Home") + "\\Tandi.ini", "[Printers]\r\nPrinter1=Old\r\n");
    writeFile(group("Home") + "\\_Prop0", "old 0");
    writeFile(group("Home") + "\\_Prop5", "old 5");
    open(Language::Japanese);
    auto groups = groupDialog(Language::Japanese);

    ui.answers = {IDCANCEL};
    enterName(*groups, "Home");
    press(*groups, IDC_GROUP_SAVE);
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Under Japanese the question is the group name followed by Japanese text and has Japanese
    // buttons.
    EXPECT_EQ(boxes[0].text, "Home" + ansi(" はすでに存在します。上書きしますか？"));
    EXPECT_EQ(boxes[0].style, kQuestion);
    EXPECT_EQ(boxes[0].owner, dialog->GetSafeHwnd());
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    EXPECT_FALSE(groups->endedWith().has_value());
    EXPECT_EQ(readFile(group("Home") + "\\_Prop0"), "old 0");
    // Added was never written, since the overwrite was cancelled.
    EXPECT_EQ(setting("Print Group", "Added"), "<missing>");

    ui.answers = {IDOK};
    press(*groups, IDC_GROUP_SAVE);
    boxes = takeBoxes();
    // The second press asks again; an earlier answer is not remembered.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(groups->endedWith(), std::optional<INT_PTR>(IDOK));
    EXPECT_THAT(readFile(group("Home") + "\\Tandi.ini"), ::testing::HasSubstr("Printer1=Tnd-A"));
    EXPECT_EQ(readFile(group("Home") + "\\_Prop0"), "working 0");
    // No working _Prop5: the group's older copy stays.
    EXPECT_EQ(readFile(group("Home") + "\\_Prop5"), "old 5");
}

// Default is an existing folder, so saving under it asks first; with no preset answer the
// overwrite still happens.
TEST_F(PrintGroupsTest, SavingUnderTheDefaultNameReplacesTheDefaultGroup) {
    prepareWorkingFiles();
    open();
    auto groups = groupDialog();
    enterName(*groups, "Default");
    press(*groups, IDC_GROUP_SAVE);
    EXPECT_EQ(takeBoxes().size(), 1u); // the question whether to overwrite
    EXPECT_EQ(readFile(group("Default") + "\\_Prop1"), "working 1");
    EXPECT_EQ(setting("Print Group", "Added"), "Default");
}

// Refused names cover dot names, path separators, drive prefixes, reserved device names (also with
// an extension and in lower case), a trailing dot or space, a control character, wildcard and
// other reserved characters, and a 240-character name. Each gets one notice; names over 100
// characters are reported as too long, the rest as not a group name.
TEST_F(PrintGroupsTest, NamesThatCannotBeFolderNamesAreRefusedAndNothingIsMade) {
    prepareWorkingFiles();
    open();
    const auto before = groupFolders();
    const std::vector<std::string> refused = {
        "..",   ".",    "a\\b",  "x/y", "C:", "C:x", "CON", "lpt1",       "nul.txt",
        "end.", "end ", "tab\t", "q?",  "s*", "p|q", "<a>", "\"quoted\"", std::string(240, 'n')};
    for (const auto& name : refused) {
        // A new dialog for each name, so one refusal cannot influence the next.
        auto groups = groupDialog();
        enterName(*groups, name);
        press(*groups, IDC_GROUP_SAVE);
        const auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_EQ(boxes[0].style, kNotice) << name;
        EXPECT_NE(boxes[0].text.find(name.size() > 100 ? "too long" : "cannot be a Print Group name"),
                  std::string::npos)
            << name << ": " << boxes[0].text;
        EXPECT_FALSE(groups->endedWith().has_value());
    }
    // No folder appeared for any refused name, and Added was never written.
    EXPECT_EQ(groupFolders(), before);
    EXPECT_EQ(setting("Print Group", "Added"), "<missing>");
}

// Runs in a Japanese session (code page 932) only: window_tests_japanese.
class JapaneseSessionTest : public PrintGroupsTest {
protected:
    // Skips outside code page 932, but if TND_EXPECT_JAPANESE is set it fails instead, so a run
    // meant to be Japanese cannot pass by skipping.
    void SetUp() override {
        if (::GetACP() != 932) {
            if (std::getenv("TND_EXPECT_JAPANESE") != nullptr) {
                FAIL() << "the session's code page is " << ::GetACP() << ", not 932";
            }
            GTEST_SKIP() << "not a Japanese session";
        }
    }
};

// The name must stay one folder name even though one of its bytes equals the path separator.
TEST_F(JapaneseSessionTest, AJapaneseNameWithABackslashByteIsAPlainGroupName) {
    // The second byte of 表 in code page 932 is 0x5C, the backslash.
    const std::string name = ansi("表示");
    // Guards the premise: the ANSI bytes of the name do hold a backslash in this session.
    ASSERT_NE(name.find('\\'), std::string::npos);
    prepareWorkingFiles();
    open(Language::Japanese);
    auto groups = groupDialog(Language::Japanese);
    enterName(*groups, name);
    press(*groups, IDC_GROUP_SAVE);
    EXPECT_EQ(groups->endedWith(), std::optional<INT_PTR>(IDOK));
    // The file is looked up by its wide path; an attribute of exactly FILE_ATTRIBUTE_ARCHIVE shows
    // a plain file exists there.
    EXPECT_EQ(::GetFileAttributesW((platform::widen(settingsFolder()) + L"\\\u8868\u793A\\_Prop0").c_str()),
              DWORD(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(setting("Print Group", "Added"), name);
    dialog->RefreshGroupList();
    EXPECT_THAT(comboEntries(IDC_PRINT_GROUP), Contains(name));
}

// The dialog is English, yet the prompt for an empty name is Japanese text with Japanese buttons.
TEST_F(PrintGroupsTest, AnEmptyNameIsAskedFor) {
    prepareWorkingFiles();
    open();
    auto groups = groupDialog();
    press(*groups, IDC_GROUP_SAVE);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ansi("印刷グループ名を入力してください。"));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
}

TEST_F(PrintGroupsTest, DeleteRefusesTheDefaultTheCurrentAndADisagreeingName) {
    prepareWorkingFiles();
    testing_support::createFolders(group("Home"));
    open();
    auto groups = groupDialog();
    // The list holds Default, Office and Home.
    EXPECT_THAT(framework::ListBox(groups->GetDlgItem(IDC_GROUP_LIST)).GetCount(), 3);

    struct Refusal {
        std::string pick;
        std::string edit;
        std::string text;
    };
    // Each row gives the list entry to pick (empty means none), the text left in the name field
    // and the expected refusal. The last row picks Home but edits the name to Hom, so the name
    // field must agree with the list selection.
    const std::vector<Refusal> refusals = {
        {"", "Home", "Choose the Print Group to delete from the list."},
        {"Default", "Default", "Can not delete 'Default' Print Group.\nSelect another one."},
        {"Office", "Office", "Cannot delete current Group. \nSelect another one."},
        {"Home", "Hom", "The Print Group not existed."},
    };
    for (const auto& refusal : refusals) {
        // Clears the selection so the previous row's pick does not carry over.
        framework::ListBox(groups->GetDlgItem(IDC_GROUP_LIST)).SetCurSel(-1);
        if (!refusal.pick.empty()) {
            pick(*groups, refusal.pick);
        }
        enterName(*groups, refusal.edit);
        press(*groups, IDC_GROUP_DELETE);
        const auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u) << refusal.pick;
        EXPECT_EQ(boxes[0].text, refusal.text);
        EXPECT_EQ(boxes[0].style, kNotice);
        EXPECT_EQ(boxes[0].language, platform::kEnglishButtons);
    }
    EXPECT_THAT(groupFolders(), UnorderedElementsAre("Default", "Office", "Home"));

    pick(*groups, "Home");
    EXPECT_EQ(framework::Control(groups->GetDlgItem(IDC_GROUP_NAME)).textAnsi(), "Home");
    // A successful delete ends the dialog with IDCANCEL, clears Added and records the name under
    // Deleted.
    press(*groups, IDC_GROUP_DELETE);
    EXPECT_EQ(groups->endedWith(), std::optional<INT_PTR>(IDCANCEL));
    EXPECT_THAT(groupFolders(), UnorderedElementsAre("Default", "Office"));
    EXPECT_EQ(setting("Print Group", "Added"), "");
    EXPECT_EQ(setting("Print Group", "Deleted"), "Home");

    // The main window's list drops it when the dialog has closed.
    EXPECT_THAT(comboEntries(IDC_PRINT_GROUP), Contains("Home"));
    dialog->RefreshGroupList();
    EXPECT_THAT(comboEntries(IDC_PRINT_GROUP), UnorderedElementsAre("Default", "Office"));
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), "Office");
}

TEST_F(PrintGroupsTest, DeleteNeedsACurrentGroup) {
    prepareWorkingFiles();
    testing_support::createFolders(group("Home"));
    open();
    // Written after the window opened, so the window still shows Office while the stored current
    // group is empty.
    writeSetting("Print Group", "Current Selected", "");
    auto groups = groupDialog();
    pick(*groups, "Home");
    press(*groups, IDC_GROUP_DELETE);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can not get Print Group");
    EXPECT_THAT(groupFolders(), Contains("Home"));
}

// Deleting a group folder removes the link names inside it and nothing they point to.
TEST_F(PrintGroupsTest, ALinkInsideADeletedGroupIsNeverFollowed) {
    prepareWorkingFiles();
    const std::string outside = root / "Elsewhere";
    testing_support::createFolders(outside);
    writeFile(outside + "\\keep.txt", "precious");
    testing_support::createFolders(group("Linked"));
    writeFile(group("Linked") + "\\Tandi.ini", "[Printers]\r\n");
    link(outside, group("Linked") + "\\outside");
    // A link to a file: under Wine it looks like a file, and deleting its name deletes what it points to.
    link(outside + "\\keep.txt", group("Linked") + "\\_Prop0");
    open();
    auto groups = groupDialog();
    pick(*groups, "Linked");
    press(*groups, IDC_GROUP_DELETE);
    EXPECT_EQ(readFile(outside + "\\keep.txt"), "precious");
    EXPECT_FALSE(fileExists(group("Linked") + "\\Tandi.ini"));
    EXPECT_FALSE(fileExists(group("Linked") + "\\_Prop0"));

    // A group folder that is itself a link: only the link may go.
    link(outside, group("Pointer"));
    // A group folder that is itself a link: RemoveFolderTree removes only the link, and the folder
    // it points to keeps its file.
    window::RemoveFolderTree(group("Pointer"));
    EXPECT_EQ(readFile(outside + "\\keep.txt"), "precious");
}

// Links named like working files in a group folder: storing or saving the group replaces each link by
// the copy and writes nothing where it points.
class LinkedWorkingFilesTest : public PrintGroupsTest {
protected:
    // The base SetUp runs first; then the working files and two target files outside the settings
    // folder.
    void SetUp() override {
        PrintGroupsTest::SetUp();
        prepareWorkingFiles();
        testing_support::createFolders(outside());
        writeFile(outside() + "\\victim.ini", "precious ini");
        writeFile(outside() + "\\victim0", "precious 0");
    }
    [[nodiscard]] std::string outside() const { return root / "Elsewhere"; }
    // A link to a file, a link to nothing yet (a copy written through would make the file) and a link to
    // a folder, named like three of the group's files.
    void plantLinks(const std::string& groupName) {
        link(outside() + "\\victim.ini", group(groupName) + "\\Tandi.ini");
        link(outside() + "\\victim0", group(groupName) + "\\_Prop0");
        link(outside() + "\\made1", group(groupName) + "\\_Prop1");
    }
    void expectOutsideUntouched() {
        EXPECT_EQ(readFile(outside() + "\\victim.ini"), "precious ini");
        EXPECT_EQ(readFile(outside() + "\\victim0"), "precious 0");
        EXPECT_FALSE(fileExists(outside() + "\\made1"));
    }
    void expectGroupHoldsTheWorkingFiles(const std::string& groupName) {
        EXPECT_THAT(readFile(group(groupName) + "\\Tandi.ini"), ::testing::HasSubstr("Printer1=Tnd-A"));
        EXPECT_EQ(readFile(group(groupName) + "\\_Prop0"), "working 0");
        EXPECT_EQ(readFile(group(groupName) + "\\_Prop1"), "working 1");
        // No copy is left behind under the name it was made with.
        EXPECT_THAT(groupFiles(groupName), UnorderedElementsAre("Tandi.ini", "_Prop0", "_Prop1"));
    }
    // Lists every entry of the group folder except . and .., in the order FindNextFileA returns
    // them; a missing folder gives an empty list.
    [[nodiscard]] std::vector<std::string> groupFiles(const std::string& groupName) const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA entry{};
        const HANDLE find = ::FindFirstFileA((group(groupName) + "\\*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            if (std::string(entry.cFileName) != "." && std::string(entry.cFileName) != "..") {
                names.push_back(entry.cFileName);
            }
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
        return names;
    }
};

TEST_F(LinkedWorkingFilesTest, StoringTheCurrentGroupReplacesTheLinks) {
    plantLinks("Office");
    open();
    // Storing succeeds with no box even though each target name was a link.
    EXPECT_TRUE(dialog->StoreCurrentGroup());
    expectOutsideUntouched();
    expectGroupHoldsTheWorkingFiles("Office");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LinkedWorkingFilesTest, SavingOverAGroupReplacesTheLinks) {
    testing_support::createFolders(group("Home"));
    plantLinks("Home");
    open();
    auto groups = groupDialog();
    ui.answers = {IDOK};
    enterName(*groups, "Home");
    press(*groups, IDC_GROUP_SAVE);
    // Home exists, so the save first asks whether to overwrite and is answered OK.
    EXPECT_EQ(takeBoxes().size(), 1u); // the question whether to overwrite
    EXPECT_EQ(groups->endedWith(), std::optional<INT_PTR>(IDOK));
    expectOutsideUntouched();
    expectGroupHoldsTheWorkingFiles("Home");
}

// A link to a folder under _Prop0 cannot be replaced: storing returns false with one notice giving
// a reason.
TEST_F(LinkedWorkingFilesTest, ALinkToAFolderIsNotReplacedAndTheCopyFailsWithItsReason) {
    link(outside(), group("Office") + "\\_Prop0");
    open();
    EXPECT_FALSE(dialog->StoreCurrentGroup());
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_EQ(boxes[0].style, kNotice);
    expectOutsideUntouched();
    EXPECT_FALSE(fileExists(outside() + "\\_Prop0"));
    // Tandi.ini was copied before _Prop0 failed, and _Prop1 was not copied at all, so copying
    // stops at the first failure.
    EXPECT_THAT(groupFiles("Office"), UnorderedElementsAre("Tandi.ini", "_Prop0"));
}

// Home's Tandi.ini says Interactive Mode off and current group Elsewhere; both are ignored below,
// while its printers and PDF options are taken.
TEST_F(PrintGroupsTest, ChoosingAGroupStoresTheCurrentOneAndRestoresTheChosen) {
    prepareWorkingFiles();
    testing_support::createFolders(group("Home"));
    writeFile(group("Home") + "\\Tandi.ini",
              "[Printers]\r\nPrinter1=Tnd-B\r\nAvailable1=1\r\nPrinter2=Tnd-C\r\n[PDF "
              "File]\r\nyes=1\r\nFolder=C:\\PDF\r\n"
              "[Interactive Mode]\r\nEnable=0\r\n[Print Group]\r\nCurrent Selected=Elsewhere\r\n");
    writeFile(group("Home") + "\\_Prop1", "home 1");
    open();
    ASSERT_TRUE(checked(IDC_INTERACTIVE));
    ASSERT_FALSE(checked(IDC_PDF_ON));
    // Choosing stores the working files into Office first, then copies Home's files into the
    // settings folder.
    choose(IDC_PRINT_GROUP, "Home");
    // The working files went into the group that was current.
    EXPECT_THAT(readFile(group("Office") + "\\Tandi.ini"), ::testing::HasSubstr("Printer1=Tnd-A"));
    EXPECT_EQ(readFile(group("Office") + "\\_Prop0"), "working 0");
    EXPECT_EQ(readFile(group("Office") + "\\_Prop1"), "working 1");
    // The chosen group's files are the working files now; a file it lacks stays as it was.
    EXPECT_EQ(setting("Printers", "Printer1"), "Tnd-B");
    EXPECT_EQ(setting("Print Group", "Current Selected"), "Home");
    EXPECT_EQ(readFile(settingsFolder() + "\\_Prop1"), "home 1");
    EXPECT_EQ(readFile(settingsFolder() + "\\_Prop0"), "working 0");
    // Interactive mode stays as on screen; PDF options and slots follow the group.
    EXPECT_EQ(setting("Interactive Mode", "Enable"), "1");
    EXPECT_TRUE(checked(IDC_INTERACTIVE));
    EXPECT_TRUE(checked(IDC_PDF_ON));
    EXPECT_TRUE(enabled(IDC_PDF_BROWSE));
    EXPECT_EQ(textOf(IDC_PDF_FOLDER), "C:\\PDF");
    EXPECT_EQ(comboSelection(IDC_SLOT1_PRINTER), "Tnd-B");
    EXPECT_EQ(comboSelection(IDC_SLOT2_PRINTER), "Tnd-C");
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), "Home");
    EXPECT_TRUE(ui.boxes.empty());
}

// The switch must not replace working files while another process holds the mutex named
// Tnd3WorkingFiles.
TEST_F(PrintGroupsTest, ChoosingAGroupWaitsWhileAnEngineReadsTheWorkingFiles) {
    prepareWorkingFiles();
    testing_support::createFolders(group("Home"));
    writeFile(group("Home") + "\\Tandi.ini", "[Printers]\r\nPrinter1=Tnd-B\r\nAvailable1=1\r\n");
    writeFile(group("Home") + "\\_Prop1", "home 1");
    open();
    // An engine run reading a job's settings holds the working files for a moment.
    std::string seenWhileHeld;
    // The promise tells the test the mutex is owned before the switch starts, so the switch must
    // wait for it.
    std::promise<void> held;
    std::thread engine([&] {
        // TRUE makes the new mutex owned by this thread; it is held 300 ms, _Prop1 is read while
        // it is held, and only then released.
        const HANDLE reading = ::CreateMutexA(nullptr, TRUE, "Tnd3WorkingFiles");
        held.set_value();
        ::Sleep(300);
        seenWhileHeld = readFile(settingsFolder() + "\\_Prop1");
        ::ReleaseMutex(reading);
        ::CloseHandle(reading);
    });
    EXPECT_EQ(held.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    choose(IDC_PRINT_GROUP, "Home");
    engine.join();
    // The engine still read the old file while it held the mutex; the new file came only after
    // release.
    EXPECT_EQ(seenWhileHeld, "working 1");
    EXPECT_EQ(readFile(settingsFolder() + "\\_Prop1"), "home 1");
    EXPECT_EQ(setting("Printers", "Printer1"), "Tnd-B");
    EXPECT_TRUE(ui.boxes.empty());
}

// ---- Failures of the group handlers, one message each ---------------------------------------------

// The combo box refuses every new entry, as one that has run out of memory does.
LRESULT CALLBACK refusingAdditions(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR) {
    // Subclass procedure: every CB_ADDSTRING fails with CB_ERRSPACE, and all other messages go on
    // to DefSubclassProc.
    if (message == CB_ADDSTRING) {
        return CB_ERRSPACE;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// Declared ahead because GroupFailure holds a pointer to one of its members.
class GroupFailureTest;

// One failure row: where names the row in test output, act sets up and runs the handler, and text,
// style, buttons and owner describe the single box expected.
struct GroupFailure {
    const char* where;
    void (GroupFailureTest::*act)(); // arranges the failure and runs the handler
    std::string text;
    UINT style; // buttons and icon; every box is task-modal and topmost
    // The button language the box must carry, compared with the recorded box's language.
    WORD buttons;
    // True when the box is owned by the main window, false when its owner is null.
    bool ownedByMainWindow;
};

// gtest prints a failing row through this, by its where text alone.
void PrintTo(const GroupFailure& row, std::ostream* out) {
    *out << row.where;
}

class GroupFailureTest : public PrintGroupsTest, public ::testing::WithParamInterface<GroupFailure> {
public:
    // The group dialog over a settings folder that has gone since the window started.
    void openDialogWithoutSettingsFolder() {
        prepareWorkingFiles();
        testing_support::removeTree(group("Default"));
        open();
        ASSERT_TRUE(::MoveFileA(settingsFolder().c_str(), (settingsFolder() + "-aside").c_str()));
        openGroupDialog();
    }
    // The default group's name is taken by a link to nothing.
    void openDialogOverAnUnusableDefaultGroup() {
        prepareWorkingFiles();
        testing_support::removeTree(group("Default"));
        link(root / "nowhere", group("Default"));
        open();
        openGroupDialog();
    }
    // The settings folder turns into a link to nothing while the group dialog is open.
    void saveWithoutSettingsFolder() {
        prepareWorkingFiles();
        open();
        groups_ = groupDialog();
        ASSERT_TRUE(::MoveFileA(settingsFolder().c_str(), (settingsFolder() + "-aside").c_str()));
        link(root / "nowhere", settingsFolder());
        enterName(*groups_, "Home");
        press(*groups_, IDC_GROUP_SAVE);
        EXPECT_FALSE(groups_->endedWith().has_value());
    }
    // The name is taken by a link to nothing.
    void saveOverAnUnusableName() {
        prepareWorkingFiles();
        link(root / "nowhere", group("Home"));
        open();
        groups_ = groupDialog();
        enterName(*groups_, "Home");
        press(*groups_, IDC_GROUP_SAVE);
        EXPECT_FALSE(groups_->endedWith().has_value());
        EXPECT_EQ(setting("Print Group", "Added"), kMissingValue);
    }
    // Another program reads the settings file and lets nobody write it.
    void deleteWithoutWritingTheSettingsFile() {
        prepareWorkingFiles();
        testing_support::createFolders(group("Old"));
        open();
        groups_ = groupDialog();
        pick(*groups_, "Old");
        const platform::ScopedFile reader(::CreateFileA(settingsFile().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                        nullptr));
        ASSERT_TRUE(reader.valid());
        press(*groups_, IDC_GROUP_DELETE);
        EXPECT_FALSE(groups_->endedWith().has_value());
    }
    // Clearing the combo selection and sending CBN_SELCHANGE by hand gives the handler no group;
    // the current group stays Office.
    void chooseWithNothingSelected() {
        prepareWorkingFiles();
        open();
        ::SendMessageW(item(IDC_PRINT_GROUP), CB_SETCURSEL, WPARAM(-1), 0);
        ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_PRINT_GROUP, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(item(IDC_PRINT_GROUP)));
        EXPECT_EQ(setting("Print Group", "Current Selected"), "Office");
    }
    // A working saved properties file is held open by a program that lets others read it, not replace it.
    void chooseAGroupWhilePropertiesAreHeld() {
        prepareWorkingFiles();
        testing_support::createFolders(group("Home"));
        writeFile(group("Home") + "\\Tandi.ini", "[Printers]\r\nPrinter1=Tnd-C\r\n");
        writeFile(group("Home") + "\\_Prop1", "home 1");
        open();
        const platform::ScopedFile held(::CreateFileA((settingsFolder() + "\\_Prop1").c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held.valid());
        choose(IDC_PRINT_GROUP, "Home");
        // The window is not reloaded: slot 1 still shows the printer of before.
        EXPECT_EQ(comboSelection(IDC_SLOT1_PRINTER), "Tnd-A");
    }
    // Additions are refused only after open, so the first fill of the combo succeeds; the refresh
    // then cannot add the current group.
    void refreshWhenTheCurrentGroupCannotBeAdded() {
        prepareWorkingFiles();
        open();
        refuseAdditions();
        writeSetting("Print Group", "Current Selected", "Elsewhere");
        dialog->RefreshGroupList();
    }
    // Here the refresh cannot add the group named under Added.
    void refreshWhenTheSavedGroupCannotBeAdded() {
        prepareWorkingFiles();
        open();
        refuseAdditions();
        writeSetting("Print Group", "Added", "Newest");
        dialog->RefreshGroupList();
    }

private:
    static constexpr char kMissingValue[] = "<missing>";

    // Sends the main window an Edit Groups click, as the button would; the handler opens its own
    // group dialog.
    void openGroupDialog() {
        ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_EDIT_GROUPS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(item(IDC_EDIT_GROUPS)));
    }
    // Subclass id 1 with no reference data; a refusal to subclass fails the test.
    void refuseAdditions() {
        ASSERT_TRUE(::SetWindowSubclass(item(IDC_PRINT_GROUP), refusingAdditions, 1, 0));
    }

    // Keeps the dialog alive until the fixture ends, so endedWith can still be asked after the
    // handler ran.
    std::unique_ptr<window::CEditPrtGrp> groups_;
};

// Each row must produce exactly one box with the product caption, its text, its style plus
// task-modal and topmost, its button language and its owner.
TEST_P(GroupFailureTest, ShowsItsMessage) {
    const GroupFailure& row = GetParam();
    (this->*row.act)();
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, row.text);
    EXPECT_EQ(boxes[0].caption, "Tandora 3");
    EXPECT_EQ(boxes[0].style, row.style | MB_TASKMODAL | MB_TOPMOST);
    EXPECT_EQ(boxes[0].language, row.buttons);
    EXPECT_EQ(boxes[0].owner, row.ownedByMainWindow ? dialog->GetSafeHwnd() : nullptr);
}

// Builds the expected text for an error code the same way the handler does, in the neutral
// language.
std::string systemText(DWORD error) {
    testing_support::FakeSystem system;
    return platform::systemErrorText(system, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

constexpr UINT kAsked = MB_OKCANCEL | MB_ICONINFORMATION;
constexpr UINT kTold = MB_OK | MB_ICONINFORMATION;

// Rows are named by index, since the where texts hold spaces and commas that gtest names cannot
// contain.
INSTANTIATE_TEST_SUITE_P(
    EachHandler, GroupFailureTest,
    ::testing::Values(
        GroupFailure{"group dialog, default group's path missing",
                     &GroupFailureTest::openDialogWithoutSettingsFolder, "Can not find ini file path.",
                     kAsked, platform::kJapaneseButtons, false},
        GroupFailure{"group dialog, default group's folder not made",
                     &GroupFailureTest::openDialogOverAnUnusableDefaultGroup,
                     "Can not create ini file folder.", kAsked, platform::kJapaneseButtons, false},
        GroupFailure{"Save, path missing", &GroupFailureTest::saveWithoutSettingsFolder, "Can not find path",
                     kAsked, platform::kJapaneseButtons, true},
        GroupFailure{"Save, folder not made", &GroupFailureTest::saveOverAnUnusableName,
                     "Can not create folder", kAsked, platform::kJapaneseButtons, true},
        GroupFailure{"Delete, deleted group not saved",
                     &GroupFailureTest::deleteWithoutWritingTheSettingsFile,
                     "Failed to save deletd Print Group.", kTold, platform::kEnglishButtons, false},
        GroupFailure{"group switch, nothing chosen", &GroupFailureTest::chooseWithNothingSelected,
                     "Failed to get Print Group.", kTold, platform::kEnglishButtons, false},
        GroupFailure{"group switch, saved properties not replaced",
                     &GroupFailureTest::chooseAGroupWhilePropertiesAreHeld, systemText(ERROR_ACCESS_DENIED),
                     kTold, platform::kEnglishButtons, false},
        GroupFailure{
            "group list, current group not added", &GroupFailureTest::refreshWhenTheCurrentGroupCannotBeAdded,
            "Can not add Print Group to Combobox", MB_OK | MB_ICONERROR, platform::kJapaneseButtons, false},
        GroupFailure{
            "group list, saved group not added", &GroupFailureTest::refreshWhenTheSavedGroupCannotBeAdded,
            "Can not add Print Group to Combobox", MB_OK | MB_ICONERROR, platform::kJapaneseButtons, false}),
    [](const ::testing::TestParamInfo<GroupFailure>& info) { return std::to_string(info.index); });

// Empty has no Tandi.ini: the switch shows one notice and changes neither the settings file nor
// the current group, but the store into Office has already happened.
TEST_F(PrintGroupsTest, AGroupWithoutSettingsFileChangesNothingButTheStore) {
    prepareWorkingFiles();
    testing_support::createFolders(group("Empty"));
    open();
    const std::string before = readFile(settingsFile());
    choose(IDC_PRINT_GROUP, "Empty");
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_EQ(boxes[0].style, kNotice);
    EXPECT_EQ(boxes[0].language, platform::kEnglishButtons);
    EXPECT_EQ(readFile(settingsFile()), before);
    EXPECT_EQ(setting("Print Group", "Current Selected"), "Office");
    EXPECT_EQ(readFile(group("Office") + "\\_Prop0"), "working 0");
}

TEST_F(PrintGroupsTest, ClosingStoresTheWorkingFilesIntoTheCurrentGroup) {
    // Both close paths are checked in turn, each with freshly written files and a newly opened
    // window.
    for (const bool byMenu : {false, true}) {
        prepareWorkingFiles();
        open();
        // Written after open, so finding it in Office proves the store runs on close.
        writeFile(settingsFolder() + "\\_Prop2", byMenu ? "menu" : "close box");
        if (byMenu) {
            ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
        } else {
            ::SendMessageW(dialog->GetSafeHwnd(), WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(readFile(group("Office") + "\\_Prop2"), byMenu ? "menu" : "close box");
        EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDCANCEL));
    }
}

// A current group naming a parent folder makes storing fail with one box, and nothing is created
// where that path would lead.
TEST_F(PrintGroupsTest, AHostileCurrentGroupIsNeverWrittenOutsideTheSettingsFolder) {
    prepareWorkingFiles();
    open();
    writeSetting("Print Group", "Current Selected", "..\\Escaped");
    EXPECT_FALSE(dialog->StoreCurrentGroup());
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(fileExists(appData() + "\\Escaped"));
}

// Default is removed beforehand; opening the group dialog makes it again and fills it with the
// working files.
TEST_F(PrintGroupsTest, TheGroupDialogOpensOverTheDefaultGroupMadeOnDemand) {
    prepareWorkingFiles();
    testing_support::removeTree(group("Default"));
    open();
    // A user in the dialog: types a name and saves.
    std::thread user([] {
        const HWND groups = automation::waitForWindow(
            {L"Save current settings as a Print Group", L"#32770", ::GetCurrentProcessId()},
            std::chrono::seconds(20));
        if (groups == nullptr) {
            return;
        }
        automation::setEditText(groups, IDC_GROUP_NAME, L"Travel");
        automation::clickButton(groups, IDC_GROUP_SAVE);
        if (!automation::waitForWindowGone(groups, std::chrono::seconds(10))) {
            ::PostMessageW(groups, WM_COMMAND, IDCANCEL, 0);
        }
    });
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_EDIT_GROUPS, BN_CLICKED),
                   reinterpret_cast<LPARAM>(item(IDC_EDIT_GROUPS)));
    user.join();
    EXPECT_EQ(readFile(group("Default") + "\\_Prop0"), "working 0");
    EXPECT_TRUE(fileExists(group("Default") + "\\Tandi.ini"));
    EXPECT_EQ(readFile(group("Travel") + "\\_Prop1"), "working 1");
    EXPECT_THAT(comboEntries(IDC_PRINT_GROUP), Contains("Travel"));
    // Saving a new group adds it to the list but does not switch to it.
    EXPECT_EQ(comboSelection(IDC_PRINT_GROUP), "Office");
}

} // namespace
} // namespace window_tests
