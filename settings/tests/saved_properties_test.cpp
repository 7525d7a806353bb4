// The engine's reading of a slot's saved properties file: the switch, the file and what is used.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/scoped.h"
#include "settings/profile.h"
#include "settings/saved_properties.h"
#include "testing/settings_folder_fixture.h"
#include "testing/temp_folder.h"

namespace {

using settings::SavedPropertiesUse;

// A device mode as a driver gives it: the fixed part (of `size` as it announces it) and `extra` private
// bytes.
std::string devModeFile(WORD extra, size_t keep = std::string::npos, WORD size = sizeof(DEVMODEA)) {
    // The result is always a whole DEVMODEA followed by `extra` bytes of 0x5A, cut to `keep`
    // bytes. For example, devModeFile(8, sizeof(DEVMODEA) + 7) keeps the whole fixed part but only
    // 7 of the 8 private bytes.
    DEVMODEA mode{};
    std::memcpy(mode.dmDeviceName, "Printer A", 10);
    // Only the announced size changes. The bytes written for the fixed part always number
    // sizeof(DEVMODEA).
    mode.dmSize = size;
    mode.dmDriverExtra = extra;
    mode.dmCopies = 3;
    std::string bytes(reinterpret_cast<const char*>(&mode), sizeof(mode));
    bytes.append(extra, '\x5A');
    return bytes.substr(0, keep);
}

struct ReadCase {
    const char* why;
    std::optional<int> propSwitch;   // "prop3"; missing when empty
    std::optional<std::string> file; // _Prop2; missing when empty
    SavedPropertiesUse use;
};

class ReadSavedProperties : public testing_support::SettingsFolderFixture,
                            public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadSavedProperties, GivesTheFileOnlyWhenItHoldsADeviceMode) {
    const ReadCase& c = GetParam();
    testing_support::createFolders(settingsFolder());
    // For file index 2, the switch is the key "prop3": the switch's number is one above the
    // file's, as with prop10 and _Prop9 below.
    if (c.propSwitch) {
        ASSERT_TRUE(
            settings::writeString(settingsFile(), "Printers", "prop3", std::to_string(*c.propSwitch)));
    }
    if (c.file) {
        testing_support::writeFile(settingsFolder() + "\\_Prop2", *c.file);
    }

    const auto saved = settings::readSavedPropertiesBeside(settingsFile(), 2);

    EXPECT_EQ(saved.use, c.use) << c.why;
    // A used file comes back byte for byte, trailing bytes included. Every other outcome leaves
    // devMode empty.
    if (c.use == SavedPropertiesUse::Used) {
        EXPECT_EQ(std::string(saved.devMode.begin(), saved.devMode.end()), *c.file) << c.why;
    } else {
        EXPECT_TRUE(saved.devMode.empty()) << c.why;
    }
}

// Used needs a non-zero switch and a file of at least sizeof(DEVMODEA) bytes, holding the
// announced dmSize plus dmDriverExtra. dmSize must also reach past dmFormName. A missing switch or
// file gives NotUsed. A file that is present but too short, or announces a bad size, gives
// ReadFailed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSavedProperties,
    ::testing::Values(ReadCase{"switch on, whole device mode", 1, devModeFile(8), SavedPropertiesUse::Used},
                      ReadCase{"any value but 0 is on", 7, devModeFile(0), SavedPropertiesUse::Used},
                      ReadCase{"longer than the device mode: passed on as it is", 1, devModeFile(8) + "tail",
                               SavedPropertiesUse::Used},
                      ReadCase{"switch off", 0, devModeFile(8), SavedPropertiesUse::NotUsed},
                      ReadCase{"switch missing", std::nullopt, devModeFile(8), SavedPropertiesUse::NotUsed},
                      ReadCase{"file missing", 1, std::nullopt, SavedPropertiesUse::NotUsed},
                      ReadCase{"empty file", 1, std::string(), SavedPropertiesUse::ReadFailed},
                      ReadCase{"shorter than DEVMODEA", 1, devModeFile(0, sizeof(DEVMODEA) - 1),
                               SavedPropertiesUse::ReadFailed},
                      ReadCase{"private part cut off", 1, devModeFile(8, sizeof(DEVMODEA) + 7),
                               SavedPropertiesUse::ReadFailed},
                      ReadCase{"fixed part ending before the form name", 1,
                               devModeFile(8, std::string::npos, offsetof(DEVMODEA, dmFormName)),
                               SavedPropertiesUse::ReadFailed},
                      ReadCase{"fixed part of no size", 1, devModeFile(8, std::string::npos, 0),
                               SavedPropertiesUse::ReadFailed},
                      ReadCase{"fixed part ending right after the form name", 1,
                               devModeFile(8, std::string::npos, offsetof(DEVMODEA, dmLogPixels)),
                               SavedPropertiesUse::Used}));

// Slot 10's switch "prop10" is turned on, and _Prop9 holds a whole device mode with 8 private
// bytes.
class SavedPropertiesFile : public testing_support::SettingsFolderFixture {
protected:
    SavedPropertiesFile() {
        testing_support::createFolders(settingsFolder());
        EXPECT_TRUE(settings::writeString(settingsFile(), "Printers", "prop10", "1"));
        testing_support::writeFile(path(), devModeFile(8));
    }
    std::string path() const { return settingsFolder() + "\\_Prop9"; }
};

TEST_F(SavedPropertiesFile, SlotTenUsesPropNine) {
    // File index 9 maps to _Prop9 in the settings folder under the application-data path.
    EXPECT_EQ(settings::savedPropertiesPath(appData(), 9), path());
    EXPECT_EQ(settings::readSavedPropertiesBeside(settingsFile(), 9).use, SavedPropertiesUse::Used);
}

TEST_F(SavedPropertiesFile, IsReadWhileAnotherProgramWritesIt) {
    // Another handle holds the file open for writing while sharing read and write. The reader
    // still gets the bytes, so its own open tolerates that writer.
    platform::ScopedFile writer(::CreateFileA(path().c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_EQ(settings::readSavedPropertiesBeside(settingsFile(), 9).use, SavedPropertiesUse::Used);
}

TEST_F(SavedPropertiesFile, ThatCannotBeOpenedIsNotUsed) {
    // Share mode 0 refuses any other open, so the reader cannot open the file. This gives
    // NotOpened, which differs from the NotUsed of a missing file.
    platform::ScopedFile exclusive(::CreateFileA(path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(exclusive);
    EXPECT_EQ(settings::readSavedPropertiesBeside(settingsFile(), 9).use, SavedPropertiesUse::NotOpened);
}

} // namespace
