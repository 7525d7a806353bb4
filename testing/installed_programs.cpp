// Real programs of the build in a simulated installation, the user's settings folder set aside.
#include "testing/installed_programs.h"

#include <windows.h>
#include <shlobj.h>

#include <array>

#include "platform/scoped.h"
#include "settings/settings_keys.h"
#include "testing/program.h"

namespace testing_support {

namespace {

// Reads the registered installation folder from the 64-bit view of HKEY_LOCAL_MACHINE. The size
// given is one byte short of the zeroed buffer, so the last byte always stays a terminator. It
// returns nothing when the key or value is missing, is not REG_SZ, or does not fit in 1023 bytes.
std::optional<std::string> readInstallation() {
    std::array<char, 1024> value{};
    DWORD size = DWORD(value.size() - 1);
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, settings::kInstallationKey, settings::kInstallationValue,
                       RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, value.data(),
                       &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(value.data());
}

// Creates the key when it is missing and writes the folder with its terminating null (size + 1
// bytes). A failure to open or write is silently ignored.
void writeInstallation(const std::string& folder) {
    platform::ScopedRegKey key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, settings::kInstallationKey, 0, nullptr, 0,
                          KEY_WRITE | KEY_WOW64_64KEY, nullptr, key.receive(), nullptr) == ERROR_SUCCESS) {
        ::RegSetValueExA(key.get(), settings::kInstallationValue, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(folder.c_str()), DWORD(folder.size() + 1));
    }
}

} // namespace

// Copies overwrite any file already in the installation folder, since CopyFileA is told not to
// fail on an existing target.
InstalledPrograms::InstalledPrograms(std::initializer_list<const char*> programs) {
    createFolders(spoolFolder());
    for (const char* name : programs) {
        ::CopyFileA((automation::programFolder() + "\\" + name).c_str(), program(name).c_str(), FALSE);
    }
    // Read before writeInstallation replaces it, so the destructor can put back what an earlier
    // installation had registered.
    savedInstallation_ = readInstallation();
    writeInstallation(installFolder());
    std::array<char, MAX_PATH> appData{};
    ::SHGetSpecialFolderPathA(nullptr, appData.data(), CSIDL_APPDATA, TRUE);
    settingsFolder_ = std::string(appData.data()) + "\\" + settings::kFolderName;
    // The process id keeps the set-aside name apart between concurrent test processes, for example
    // "...\Tandora.set-aside-4242". When there was no settings folder the move fails quietly.
    setAsideFolder_ = settingsFolder_ + ".set-aside-" + std::to_string(::GetCurrentProcessId());
    ::MoveFileA(settingsFolder_.c_str(), setAsideFolder_.c_str());
    // The moved-away folder leaves nothing behind, so the folder made here starts empty.
    createFolders(settingsFolder_);
}

InstalledPrograms::~InstalledPrograms() {
    // The test's folder must go first, because MoveFileA does not move a folder onto one that
    // exists.
    removeTree(settingsFolder_);
    ::MoveFileA(setAsideFolder_.c_str(), settingsFolder_.c_str());
    // Without a saved value, only the value is deleted and the key itself is left in place.
    if (savedInstallation_) {
        writeInstallation(*savedInstallation_);
    } else {
        ::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, settings::kInstallationKey, settings::kInstallationValue);
    }
}

} // namespace testing_support
