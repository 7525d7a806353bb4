// A fixture for the engine's steps: the seam doubles in a fresh folder tree, and the job log's files.
#pragma once

#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "platform/win32/win32_platform.h"
#include "testing/fake_system.h"
#include "testing/settings_folder_fixture.h"

namespace engine_test {

// A text file split at CRLF (an incomplete last line comes back as it is).
[[nodiscard]] std::vector<std::string> fileLines(const std::string& path);

class EngineFixture : public testing_support::SettingsFolderFixture {
protected:
    EngineFixture();

    platform::win32::Win32Spooler spooler;
    platform::win32::Win32Gdi gdi;
    testing_support::FakeSystem system;
    engine::EngineContext context{spooler, gdi, ui, shell, system};

    // Writes "Log File" "Enable" of the placement file (making the settings folder).
    void switchLog(bool on);
    // Writes a value of the settings file.
    void setSetting(const char* section, const char* key, const std::string& value);

    // <all users' application data>\Tandora\Log and a day's file in it ("20240913").
    [[nodiscard]] std::string logFolder() const;
    [[nodiscard]] std::string logFile(const std::string& day) const;
    // The day's file split at CRLF (an incomplete last line comes back as it is).
    [[nodiscard]] std::vector<std::string> logLines(const std::string& day) const;
};

} // namespace engine_test
