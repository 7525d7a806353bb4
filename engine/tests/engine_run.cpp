// The engine under test with its doubles, a temporary settings folder and a simulated installation.
#include "engine_run.h"

#include <windows.h>
#include <shlobj.h>

#include <thread>

#include "platform/text.h"
#include "settings/profile.h"
#include "settings/settings_keys.h"

namespace engine_test {

// The order matters here. The settings folder lies under AppData\Roaming, so CSIDL_APPDATA needs
// no folder of its own, while the all-users folder is created explicitly. writeJob comes last
// because it also sets the command line.
EngineRun::EngineRun() {
    testing_support::createFolders(settingsFolder());
    shell.folders[CSIDL_APPDATA] = root / "AppData\\Roaming";
    shell.folders[CSIDL_COMMON_APPDATA] = root / "ProgramData";
    testing_support::createFolders(shell.folders[CSIDL_COMMON_APPDATA]);
    context.installationKey = installation.key().c_str();
    useLanguage(platform::Language::English);
    setSetting("Printers", "Available1", "1");
    setSetting("Printers", "Printer1", "Tnd-PDF-A");
    writeJob();
}

// Only the locale name of the fake system changes; every other part of the run stays as it is.
void EngineRun::useLanguage(platform::Language language) {
    system.localeName = language == platform::Language::Japanese ? kJapaneseLocale : kEnglishLocale;
}

void EngineRun::setSetting(const char* section, const char* key, const std::string& value) {
    ASSERT_TRUE(settings::writeString(settingsFile(), section, key, value));
}

std::string EngineRun::setting(const char* section, const char* key) const {
    return settings::readString(settingsFile(), section, key, "<missing>", 64);
}

// Quotes the path because the installation directory "Tandora Files" has a blank, which an
// unquoted argument would split. jobFile is replaced on each call.
std::string EngineRun::writeJob(const std::string& baseName, const std::string& content) {
    jobFile = installation.spoolFolder() + "\\" + baseName + ".ini";
    testing_support::writeFile(jobFile, content);
    setArguments(L"\"" + platform::widen(jobFile) + L"\"");
    return jobFile;
}

// With no arguments the command line holds the program's name alone, which is the case where no
// job file is given.
void EngineRun::setArguments(const std::wstring& arguments) {
    shell.commandLine = L"\"C:\\Program Files\\Tandora\\Tandora.exe\"" +
                        (arguments.empty() ? std::wstring() : L" " + arguments);
}

// Probes on a separate thread because a thread that already owns a mutex can take it again at
// once. Probing from the test's own thread would report a mutex that the test thread holds as
// free.
bool mutexIsFree(const char* name) {
    bool free = false;
    std::thread probe([&] {
        const HANDLE mutex = ::OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name);
        if (mutex == nullptr) {
            free = true; // nobody even has it open
            return;
        }
        // A zero timeout polls the mutex without waiting. WAIT_ABANDONED and WAIT_TIMEOUT both
        // count as not free.
        const DWORD result = ::WaitForSingleObject(mutex, 0);
        free = result == WAIT_OBJECT_0;
        // Gives the mutex back at once, so that the probe thread does not end while owning it and
        // leave it abandoned.
        if (free) {
            ::ReleaseMutex(mutex);
        }
        ::CloseHandle(mutex);
    });
    probe.join();
    return free;
}

} // namespace engine_test
