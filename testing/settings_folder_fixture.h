// A test fixture whose special folders point into a fresh temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/fake_shell.h"
#include "testing/recording_user_interface.h"
#include "testing/temp_folder.h"

namespace testing_support {

class SettingsFolderFixture : public ::testing::Test {
protected:
    SettingsFolderFixture();

    TempFolder root;
    FakeShell shell;
    RecordingUserInterface ui;

    // <root>\AppData\Roaming, <root>\ProgramData
    [[nodiscard]] std::string appData() const;
    [[nodiscard]] std::string commonAppData() const;
    // <root>\AppData\Roaming\Tandora and its files (the folder is not made here)
    [[nodiscard]] std::string settingsFolder() const;
    [[nodiscard]] std::string settingsFile() const;
    [[nodiscard]] std::string placementFile() const;
};

} // namespace testing_support
