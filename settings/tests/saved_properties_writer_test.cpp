// Writing saved properties through the printer's sheet: which device mode the sheet starts from, what
// OK and Cancel leave in the file, the long-name warning, and every failure closing the printer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "settings/saved_properties.h"
#include "settings/saved_properties_writer.h"
#include "testing/fake_printing.h"
#include "testing/fake_system.h"
#include "testing/scripted_spooler.h"
#include "testing/settings_folder_fixture.h"

namespace {

using platform::Language;
using ::testing::ElementsAre;
using testing_support::ScriptedSpooler;

// The DocumentProperties modes the tests expect: a prompt starting from the driver's defaults, a
// prompt starting from a saved device mode, and a check without a prompt.
constexpr DWORD kPromptDefaults = DM_IN_PROMPT | DM_OUT_BUFFER;
constexpr DWORD kPromptSaved = DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER;
constexpr DWORD kValidate = DM_IN_BUFFER | DM_OUT_BUFFER;
// The size of every file written here: the fixed part plus the scripted driver's private bytes.
constexpr size_t kDevModeBytes = sizeof(DEVMODEA) + ScriptedSpooler::kDriverExtra;

const std::string kName29(29, 'P');
// Both 30-character names agree in their first 29 characters and differ only in the last one.
const std::string kName30 = std::string(29, 'Q') + "1";
const std::string kOther30 = std::string(29, 'Q') + "2";

// A device mode of the scripted driver for that printer; `driverExtra` as the file announces it.
std::string deviceMode(const std::string& printer, short copies,
                       WORD driverExtra = ScriptedSpooler::kDriverExtra) {
    std::vector<BYTE> bytes = testing_support::makeDevMode(printer, DMPAPER_A4, DMORIENT_PORTRAIT, copies,
                                                           ScriptedSpooler::kDriverExtra);
    // The bytes keep the driver's real private part. Only the announced dmDriverExtra changes, so
    // a file can claim more private bytes than it holds.
    reinterpret_cast<DEVMODEA*>(bytes.data())->dmDriverExtra = driverExtra;
    return std::string(bytes.begin(), bytes.end());
}

std::string nameIn(const std::string& bytes) {
    const auto* devMode = reinterpret_cast<const DEVMODEA*>(bytes.data());
    // strnlen is bounded by CCHDEVICENAME because the name may fill the field without a
    // terminator.
    return std::string(reinterpret_cast<const char*>(devMode->dmDeviceName),
                       strnlen(reinterpret_cast<const char*>(devMode->dmDeviceName), CCHDEVICENAME));
}

short copiesIn(const std::string& bytes) {
    return reinterpret_cast<const DEVMODEA*>(bytes.data())->dmCopies;
}

class SavedPropertiesWriterTest : public testing_support::SettingsFolderFixture {
protected:
    SavedPropertiesWriterTest() {
        testing_support::createFolders(settingsFolder());
        spooler.printers = std::vector<std::string>{"Tnd-A", "Tnd-B", kName29, kName30, kOther30};
        // The sheet's OK sets five copies, so a file written after OK can be told from a file
        // saved earlier.
        spooler.userChoice = [](DEVMODEA& devMode) { devMode.dmCopies = 5; };
    }

    // Setting for a slot: the printer opened, then written; the printer must be closed afterwards.
    bool write(const std::string& printer, int slot, Language language = Language::English) {
        // The handle is moved into writeSavedProperties, which must close it on every path.
        // openHandles checks that afterwards.
        platform::ScopedPrinter handle = platform::openPrinter(spooler, printer.c_str());
        EXPECT_TRUE(handle.valid());
        const bool written =
            settings::writeSavedProperties({shell, ui, language, settings::Program::Window}, spooler, system,
                                           nullptr, std::move(handle), printer, slot);
        EXPECT_EQ(spooler.openHandles, 0) << "the printer handle was not closed";
        return written;
    }
    std::string saved(int slot) const {
        // Slot n's file is _Prop(n-1), so slot 4 reads _Prop3.
        return testing_support::readFile(settingsFolder() + "\\_Prop" + std::to_string(slot - 1));
    }
    void save(int slot, const std::string& bytes) {
        testing_support::writeFile(settingsFolder() + "\\_Prop" + std::to_string(slot - 1), bytes);
    }

    ScriptedSpooler spooler;
    testing_support::FakeSystem system;
};

TEST_F(SavedPropertiesWriterTest, AFirstSettingStartsFromTheDefaultsAndOnlyOkWrites) {
    spooler.sheetAnswers = {IDCANCEL};
    EXPECT_FALSE(write("Tnd-A", 4));
    EXPECT_FALSE(testing_support::fileExists(settingsFolder() + "\\_Prop3"));
    // Mode 0 asks the driver for the device mode's size, before the sheet opens from the defaults.
    // Cancel leaves no file behind.
    EXPECT_THAT(spooler.documentPropertiesModes, ElementsAre(0u, kPromptDefaults));

    spooler.documentPropertiesModes.clear();
    EXPECT_TRUE(write("Tnd-A", 4));
    // After OK, a check without a prompt runs before the file is written.
    EXPECT_THAT(spooler.documentPropertiesModes, ElementsAre(0u, kPromptDefaults, kValidate));
    const std::string file = saved(4);
    ASSERT_EQ(file.size(), kDevModeBytes);
    EXPECT_EQ(nameIn(file), "Tnd-A");
    EXPECT_EQ(copiesIn(file), 5);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SavedPropertiesWriterTest, AFileOfAnotherPrinterIsNotOfferedAndIsReplacedOnOk) {
    save(2, deviceMode("Tnd-A", 3));
    // The saved file names another printer, so the sheet starts from the defaults and OK
    // overwrites the file with Tnd-B's device mode.
    EXPECT_TRUE(write("Tnd-B", 2));
    ASSERT_EQ(spooler.sheets.size(), 1u);
    EXPECT_EQ(spooler.sheets[0].mode, kPromptDefaults);
    EXPECT_EQ(nameIn(saved(2)), "Tnd-B");
}

TEST_F(SavedPropertiesWriterTest, AFileOfThisPrinterIsOfferedAndCancelKeepsIt) {
    const std::string earlier = deviceMode("Tnd-A", 3);
    save(1, earlier);
    spooler.sheetAnswers = {IDCANCEL};
    EXPECT_FALSE(write("Tnd-A", 1));
    ASSERT_EQ(spooler.sheets.size(), 1u);
    // The matching file is given to the sheet as its input. Cancel then leaves the file's bytes
    // untouched.
    EXPECT_EQ(spooler.sheets[0].mode, kPromptSaved);
    EXPECT_EQ(spooler.sheets[0].inputDeviceName, "Tnd-A");
    EXPECT_EQ(saved(1), earlier);

    EXPECT_TRUE(write("Tnd-A", 1));
    // OK replaces the earlier three copies with the sheet's five.
    EXPECT_EQ(copiesIn(saved(1)), 5);
    EXPECT_EQ(spooler.sheets.back().mode, kPromptSaved);
}

struct LongNameCase {
    std::string printer;
    std::string savedFor;
    bool warned;
    DWORD sheetMode;
};

class LongNameTest : public SavedPropertiesWriterTest, public ::testing::WithParamInterface<LongNameCase> {};

// dmDeviceName keeps 31 characters; the file counts as the printer's when the first 29 agree.
TEST_P(LongNameTest, NamesOverTwentyNineCharactersAreWarnedAbout) {
    const LongNameCase& expected = GetParam();
    save(6, deviceMode(expected.savedFor, 2));
    // The warning checked below has one fixed text even though English is requested.
    EXPECT_TRUE(write(expected.printer, 6, Language::English));
    if (expected.warned) {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text,
                  platform::ansi("警告:プリンタ名が長いため設定が保存されない可能性があります。\n"
                                 "名前を29文字以下にしてください。"));
        EXPECT_EQ(ui.boxes[0].caption, "Tandora 3");
        EXPECT_EQ(ui.boxes[0].kind, testing_support::RecordedMessageBox::Kind::MessageBoxA);
    } else {
        EXPECT_TRUE(ui.boxes.empty());
    }
    ASSERT_EQ(spooler.sheets.size(), 1u);
    EXPECT_EQ(spooler.sheets[0].mode, expected.sheetMode);
}

// A 29-character name gets no warning. A 30-character name is warned about, and its file is still
// offered when the first 29 characters agree, as with kOther30. A different name starts from the
// defaults.
INSTANTIATE_TEST_SUITE_P(Names, LongNameTest,
                         ::testing::Values(LongNameCase{kName29, kName29, false, kPromptSaved},
                                           LongNameCase{kName30, kName30, true, kPromptSaved},
                                           LongNameCase{kName30, kOther30, true, kPromptSaved},
                                           LongNameCase{kName30, "Tnd-A", true, kPromptDefaults}));

TEST_F(SavedPropertiesWriterTest, AFileAnnouncingMoreThanTheDriverHasIsNotOffered) {
    // The file claims 200 more private bytes than the driver has, so it is not offered. The new
    // file carries the driver's own dmDriverExtra.
    save(3, deviceMode("Tnd-A", 3, ScriptedSpooler::kDriverExtra + 200));
    EXPECT_TRUE(write("Tnd-A", 3));
    ASSERT_EQ(spooler.sheets.size(), 1u);
    EXPECT_EQ(spooler.sheets[0].mode, kPromptDefaults);
    EXPECT_EQ(reinterpret_cast<const DEVMODEA*>(saved(3).data())->dmDriverExtra,
              ScriptedSpooler::kDriverExtra);
}

TEST_F(SavedPropertiesWriterTest, FailuresWriteNothingAndSaySo) {
    // No application-data folder: nothing is shown.
    shell.folders.erase(CSIDL_APPDATA);
    EXPECT_FALSE(write("Tnd-A", 1));
    EXPECT_THAT(ui.texts(), ElementsAre("Can not get %AppData% path"));
    EXPECT_TRUE(spooler.sheets.empty());
    shell.folders[CSIDL_APPDATA] = appData();
    ui.boxes.clear();

    // The file cannot be made (a folder stands in its place).
    testing_support::createFolders(settingsFolder() + "\\_Prop4");
    EXPECT_FALSE(write("Tnd-A", 5));
    EXPECT_THAT(ui.texts(), ElementsAre("Cannot open  'DEVMODE' file"));
    EXPECT_EQ(ui.boxes[0].caption, "Tandora 3");
    ui.boxes.clear();

    // The driver gives no device mode.
    spooler.sheets.clear();
    // A size answer of -1 makes the driver's size query fail. One box is shown, no sheet opens,
    // and no _Prop6 is left for slot 7.
    spooler.sizeAnswer = -1;
    EXPECT_FALSE(write("Tnd-A", 7));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_FALSE(ui.boxes[0].text.empty());
    EXPECT_TRUE(spooler.sheets.empty());
    EXPECT_FALSE(testing_support::fileExists(settingsFolder() + "\\_Prop6"));
}

} // namespace
