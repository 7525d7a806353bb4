// The settings path, application-data and installation directory lookups against real folders.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/text.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "settings/settings_file.h"
#include "testing/settings_folder_fixture.h"

namespace {

using platform::Language;
using settings::Program;
using testing_support::RecordedMessageBox;

// Each test gets a fake shell whose folders it can change and a recording UI that keeps every
// message box shown, so a lookup's result and its messages can both be checked.
class LocationsTest : public testing_support::SettingsFolderFixture {
protected:
    // Packs the fixture's shell and UI with a language and program into the context every lookup
    // takes. English is the default because only the message-box test varies the language.
    settings::LookupContext context(Program program, Language language = Language::English) {
        return {shell, ui, language, program};
    }
};

TEST_F(LocationsTest, SettingsPathCreatesTheSettingsFolder) {
    // The fixture starts without the settings folder, so finding it afterwards shows that
    // settingsFilePath created it.
    ASSERT_FALSE(testing_support::fileExists(settingsFolder()));
    const auto path = settings::settingsFilePath(context(Program::Engine));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, settingsFile());
    // The created path must be a directory, not a file of that name.
    EXPECT_NE(GetFileAttributesA(settingsFolder().c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A second lookup accepts the folder that is already there.
    EXPECT_EQ(settings::settingsFilePath(context(Program::Window)), path);
    // Neither the creating lookup nor the repeated one may show a message.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LocationsTest, SettingsFolderThatCannotBeCreatedFailsWithoutMessage) {
    // The application-data "folder" is a file, so nothing can be created inside it.
    const std::string blocked = root / "blocked";
    // A plain file is written where the application-data folder should be, and the shell then
    // reports that file as the folder.
    testing_support::writeFile(blocked, "not a folder");
    shell.folders[CSIDL_APPDATA] = blocked;
    // Both programs fail here without a box. This differs from the shell reporting no folder at
    // all, which shows a message in the test further down.
    EXPECT_FALSE(settings::settingsFilePath(context(Program::Engine)).has_value());
    EXPECT_FALSE(settings::settingsFilePath(context(Program::Window)).has_value());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LocationsTest, SettingsPathLongerThanTheBufferIsRefused) {
    // With the root in front, a 240-character folder name puts the settings file's path past the
    // lookup's buffer. The lookup then gives nothing rather than a shortened path.
    const std::string deep = root / std::string(240, 'd');
    // The folder really exists, so the refusal comes from the path's length and not from a missing
    // folder.
    testing_support::createFolders(deep);
    shell.folders[CSIDL_APPDATA] = deep;
    EXPECT_FALSE(settings::settingsFilePath(context(Program::Engine)).has_value());
}

// The box one program must show for one language. The texts are UTF-8 and are converted with
// platform::ansi before comparing, because the recorded boxes hold ANSI text.
struct FailureCase {
    Program program;
    Language language;
    const char* text;    // UTF-8
    const char* caption; // UTF-8
    UINT style;
    WORD buttons;
};

TEST_F(LocationsTest, EachProgramShowsItsOwnMessageWhenTheShellHasNoFolder) {
    // The engine shows the same text, caption and style for both languages. The window program
    // changes its text and caption with the language. The group dialog is checked in English only.
    const FailureCase cases[] = {
        {Program::Engine, Language::Japanese, "Getting Application data path failed.", "Tandora.exe",
         MB_ICONERROR, 0x0011},
        {Program::Engine, Language::English, "Getting Application data path failed.", "Tandora.exe",
         MB_ICONERROR, 0x0011},
        {Program::Window, Language::Japanese, "Application data path を取得できません。", "タンドラ ３",
         MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, 0x0009},
        {Program::Window, Language::English, "Can not get Application data path", "Tandora 3",
         MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, 0x0009},
        {Program::GroupDialog, Language::English, "Can not ger Application data path.", "Tandora 3",
         MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, 0x0009},
    };
    // With no folders at all, the shell reports no application-data folder. That is the failure
    // which shows a message.
    shell.folders.clear();
    for (const auto& c : cases) {
        // Cleared for each case, so the size check sees exactly the one box this lookup showed.
        ui.boxes.clear();
        EXPECT_FALSE(settings::settingsFilePath(context(c.program, c.language)).has_value());
        ASSERT_EQ(ui.boxes.size(), 1u);
        const auto& box = ui.boxes[0];
        EXPECT_EQ(box.kind, RecordedMessageBox::Kind::MessageBoxExA);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.text, platform::ansi(c.text));
        EXPECT_EQ(box.caption, platform::ansi(c.caption));
        EXPECT_EQ(box.style, c.style);
        // The language word recorded with the box must equal the case's value. Both engine cases
        // expect one value and both window cases another, whatever language was requested.
        EXPECT_EQ(box.language, c.buttons);
    }
}

// With the fixture's folders, each lookup resolves under appData(). savedPropertiesFileName only
// joins "_Prop" and the number, so 9 gives "_Prop9".
TEST_F(LocationsTest, ApplicationDataLookup) {
    EXPECT_EQ(settings::applicationDataPath(context(Program::Engine)), appData());
    EXPECT_EQ(settings::settingsFolderFile(context(Program::Window), "_Prop3"),
              settingsFolder() + "\\_Prop3");
    EXPECT_EQ(settings::savedPropertiesFileName(9), "_Prop9");
    EXPECT_TRUE(ui.boxes.empty());

    // Without folders, each of these two lookups shows one MB_OK box through MessageBoxA. This
    // differs from settingsFilePath, which uses MessageBoxExA with its own styles.
    shell.folders.clear();
    EXPECT_FALSE(settings::applicationDataPath(context(Program::Engine)).has_value());
    EXPECT_FALSE(settings::settingsFolderFile(context(Program::Window), "Place.ini").has_value());
    // One box per failed call, kept in call order: index 0 is the engine's, index 1 the window
    // program's.
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const auto& box : ui.boxes) {
        EXPECT_EQ(box.kind, RecordedMessageBox::Kind::MessageBoxA);
        EXPECT_EQ(box.text, "Can not get %AppData% path");
        EXPECT_EQ(box.style, static_cast<UINT>(MB_OK));
    }
    EXPECT_EQ(ui.boxes[0].caption, "Tandora.exe");
    EXPECT_EQ(ui.boxes[1].caption, "Tandora");
}

TEST_F(LocationsTest, MissingAvailableKeyIsReadDifferentlyByTheTwoPrograms) {
    ASSERT_TRUE(settings::settingsFilePath(context(Program::Engine)).has_value());
    // Slot 3 has a printer name but no Available3 key, so only that slot tests the missing-key
    // default.
    testing_support::writeFile(settingsFile(),
                               "[Printers]\r\nAvailable1=1\r\nAvailable2=0\r\nPrinter3=P\r\n");
    EXPECT_EQ(settings::readAvailable(settingsFile(), 1, Program::Engine), 1);
    // Written keys are read the same way by both programs. Only the missing key in slot 3 differs:
    // 0 for the engine, 1 for the window program.
    EXPECT_EQ(settings::readAvailable(settingsFile(), 2, Program::Window), 0);
    EXPECT_EQ(settings::readAvailable(settingsFile(), 3, Program::Engine), 0);
    EXPECT_EQ(settings::readAvailable(settingsFile(), 3, Program::Window), 1);
}

TEST_F(LocationsTest, PdfSwitchKeyIsFoundInEitherCase) {
    ASSERT_TRUE(settings::settingsFilePath(context(Program::Engine)).has_value());
    // The key is found in every spelling of its case, and so is the section, which is written in
    // lower case while the next file spells it differently.
    for (const char* spelling : {"Yes", "yes", "YES"}) {
        testing_support::writeFile(settingsFile(), std::string("[pdf file]\r\n") + spelling + "=1\r\n");
        EXPECT_EQ(settings::readPdfSwitch(settingsFile(), Program::Engine), 1) << spelling;
        EXPECT_EQ(settings::readPdfSwitch(settingsFile(), Program::Window), 1) << spelling;
    }
    // The section is present but has no "Yes" key, so the 1 seen above came from the key.
    testing_support::writeFile(settingsFile(), "[PDF File]\r\nFolder=C:\\x\r\n");
    EXPECT_EQ(settings::readPdfSwitch(settingsFile(), Program::Engine), 0);
}

TEST_F(LocationsTest, ReadStringKeepsToItsLimit) {
    ASSERT_TRUE(settings::settingsFilePath(context(Program::Engine)).has_value());
    testing_support::writeFile(settingsFile(), "[Printers]\r\nPrinter1=" + std::string(300, 'p') + "\r\n");
    // A 300-character value comes back as its first 127 characters under kPrinterNameLimit. A
    // missing key gives the default passed in.
    EXPECT_EQ(settings::readString(settingsFile(), "Printers", "Printer1", "", settings::kPrinterNameLimit),
              std::string(127, 'p'));
    EXPECT_EQ(settings::readString(settingsFile(), "Printers", "Printer2", "dflt", 127), "dflt");
    ASSERT_TRUE(settings::writeString(settingsFile(), "Print Job", "Cancel", "0"));
    // The section and key are written in one case and read in another. The stored 0 differs from
    // the default 7, so a failed lookup would show.
    EXPECT_EQ(settings::readInt(settingsFile(), "print job", "cancel", 7), 0);
}

// The installation directory is read from a registry key of this test's own under HKLM.
class InstallationDirectoryTest : public ::testing::Test {
protected:
    // A key of the test's own in the 64-bit registry view. Creating, opening and deleting it all
    // pass KEY_WOW64_64KEY, so they reach the same key.
    static constexpr char kKey[] = "Software\\Ombrix\\TandoraTest\\Locations";
    // Deleted after every test, so the missing-key check starts without the key.
    void TearDown() override { RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_64KEY, 0); }
    void setValue(const std::string& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size counts the terminating null along with the characters.
        RegSetValueExA(key, "Installation Directory", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD(value.size() + 1));
        RegCloseKey(key);
    }
};

TEST_F(InstallationDirectoryTest, ReadsTheValue) {
    setValue("C:\\Program Files\\Tandora");
    EXPECT_EQ(settings::installationDirectory(kKey), "C:\\Program Files\\Tandora");
    // spoolFolder appends "\\Output" to the directory it is given.
    EXPECT_EQ(settings::spoolFolder(settings::installationDirectory(kKey)),
              "C:\\Program Files\\Tandora\\Output");
}

TEST_F(InstallationDirectoryTest, MissingKeyValueOrOverlongValueGivesEmpty) {
    // First case: the key does not exist yet.
    EXPECT_EQ(settings::installationDirectory(kKey), "");
    // Second case: a 300-character value is longer than installationDirectory accepts, and it
    // gives empty rather than a shortened directory.
    setValue(std::string(300, 'x'));
    EXPECT_EQ(settings::installationDirectory(kKey), "");
    HKEY key = nullptr;
    // Third case: the key is reopened only to delete the value, so the key is present and the
    // value is missing.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_WRITE | KEY_WOW64_64KEY, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, "Installation Directory");
    RegCloseKey(key);
    EXPECT_EQ(settings::installationDirectory(kKey), "");
}

} // namespace
