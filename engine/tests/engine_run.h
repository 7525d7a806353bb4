// The engine under test: real files, INI functions and mutexes, a temporary settings folder and
// installation, recorded message boxes, window calls, sleeps and process starts, and a spooler mock.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_context.h"
#include "platform/scoped.h"
#include "platform/win32/win32_platform.h"
#include "testing/fake_shell.h"
#include "testing/fake_system.h"
#include "testing/mock_spooler.h"
#include "testing/recording_user_interface.h"
#include "testing/temp_folder.h"
#include "testing/test_installation.h"

namespace engine_test {

inline constexpr char kJapaneseLocale[] = "Japanese_Japan.932";
inline constexpr char kEnglishLocale[] = "English_United States.1252";

// A job of one A4 document without pages, unless the test writes another.
inline constexpr char kPlainJob[] = "[Document]\r\nName=Report.docx\r\nPaperSize=9\r\n[EMF]\r\nCount=0\r\n";

// Everything one engine run needs, ready for a plain job printed on slot 1 in an English session.
struct EngineRun {
    EngineRun();

    testing_support::TempFolder root;
    testing_support::FakeShell shell;
    testing_support::RecordingUserInterface ui;
    testing_support::FakeSystem system;
    ::testing::NiceMock<testing_support::MockSpooler> spooler;
    platform::win32::Win32Gdi gdi;
    testing_support::TestInstallation installation{"Software\\TandoraTests\\Engine", "Tandora Files"};
    engine::EngineContext context{spooler, gdi, ui, shell, system};
    std::string jobFile;           // the job of the command line
    platform::ScopedFile heldFile; // a file that another program holds open (see holdOpen)

    [[nodiscard]] std::string settingsFolder() const { return root / "AppData\\Roaming\\Tandora"; }
    [[nodiscard]] std::string settingsFile() const { return settingsFolder() + "\\Tandi.ini"; }

    void useLanguage(platform::Language language);
    void setSetting(const char* section, const char* key, const std::string& value);
    [[nodiscard]] std::string setting(const char* section, const char* key) const;
    // Writes a job description file into the spool folder and puts its path on the command line.
    std::string writeJob(const std::string& baseName = "job1", const std::string& content = kPlainJob);
    // The command line after the program's name.
    void setArguments(const std::wstring& arguments);
};

class EngineRunFixture : public ::testing::Test, public EngineRun {};

// True when another thread could take the named mutex at once (nobody holds it).
[[nodiscard]] bool mutexIsFree(const char* name);

} // namespace engine_test
