// Where the shared files lie: the settings path, application-data and installation directory lookups.
#include "settings/locations.h"

#include <windows.h>

#include <array>
#include <cstdio>

#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/text.h"

namespace settings {

namespace {

// Each program keeps its own form of the box. The engine shows fixed English text with an error
// icon. The window picks its text by language and shows it task-modal, topmost and with an
// information icon. The group dialog shows fixed English text in the same way.
void showSettingsPathFailure(const LookupContext& context) {
    using platform::Language;
    switch (context.program) {
    case Program::Engine:
        platform::messageBox(context.ui, nullptr, "Getting Application data path failed.", "Tandora.exe",
                             MB_ICONERROR, platform::kJapaneseButtons);
        break;
    case Program::Window:
        platform::messageBox(
            context.ui, nullptr,
            platform::pick({"Application data path を取得できません。", "Can not get Application data path"},
                           context.language),
            windowMessageCaption(context.language), MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST,
            platform::kEnglishButtons);
        break;
    case Program::GroupDialog:
        platform::messageBox(context.ui, nullptr, "Can not ger Application data path.",
                             windowMessageCaption(context.language),
                             MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
        break;
    }
}

// CreateDirectory that accepts a folder which is already there.
bool ensureFolder(const std::string& path) {
    // CreateDirectoryA fails on an existing folder, and that case counts as success. GetLastError
    // must be read at once, before another call replaces the error.
    return ::CreateDirectoryA(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// Steps 3 and 4 of the lookup: the folder made in the application-data folder, the file's path in it.
std::optional<std::string> settingsFileIn(const std::string& appData) {
    // kFolderName adds 8 characters and the file name 10 more. An appData of 241 characters gives
    // a 259-character path, which passes; one of 242 gives 260, which fails below.
    const std::string folder = appData + "\\" + kFolderName;
    if (!ensureFolder(folder)) {
        return std::nullopt;
    }
    std::string path = folder + "\\" + kSettingsFileName;
    // The users of the path keep it in a 260-byte buffer: a longer one would be cut to another file.
    if (path.size() > kPathLimit) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> lookUpSettingsFile(const LookupContext& context, bool reportEveryFailure) {
    std::string appData;
    // Failing to find the application-data folder always shows the box. The folder and length
    // failures do so only when reportEveryFailure is true.
    if (!context.shell.SHGetSpecialFolderLocationPath(nullptr, CSIDL_APPDATA, appData)) {
        showSettingsPathFailure(context);
        return std::nullopt;
    }
    auto path = settingsFileIn(appData);
    if (!path && reportEveryFailure) {
        showSettingsPathFailure(context);
    }
    return path;
}

} // namespace

std::string windowMessageCaption(platform::Language language) {
    return platform::pick({"タンドラ ３", "Tandora 3"}, language);
}

std::optional<std::string> settingsFilePath(const LookupContext& context) {
    return lookUpSettingsFile(context, false);
}

std::optional<std::string> reportedSettingsFilePath(const LookupContext& context) {
    return lookUpSettingsFile(context, true);
}

std::optional<std::string> applicationDataPath(const LookupContext& context) {
    std::string appData;
    if (!context.shell.SHGetSpecialFolderLocationPath(nullptr, CSIDL_APPDATA, appData)) {
        // A plain MB_OK box unlike showSettingsPathFailure's. The window and the group dialog
        // share the caption "Tandora".
        context.ui.MessageBoxA(nullptr, "Can not get %AppData% path",
                               context.program == Program::Engine ? "Tandora.exe" : "Tandora", MB_OK);
        return std::nullopt;
    }
    return appData;
}

std::optional<std::string> settingsFolderFile(const LookupContext& context, const std::string& name) {
    auto appData = applicationDataPath(context);
    if (!appData) {
        return std::nullopt;
    }
    // Unlike settingsFileIn, this neither creates the folder nor checks the path's length.
    return *appData + "\\" + kFolderName + "\\" + name;
}

std::string savedPropertiesFileName(int slotIndex) {
    std::array<char, 16> name{};
    // For example, index 3 gives "_Prop3". Anything longer than 15 characters would be cut to fit
    // the 16-byte buffer.
    std::snprintf(name.data(), name.size(), kSavedPropertiesFormat, slotIndex);
    return name.data();
}

std::string installationDirectory(const char* key) {
    platform::ScopedRegKey handle;
    // KEY_WOW64_64KEY reads the 64-bit registry view even from a 32-bit process. ScopedRegKey
    // closes the key on every return.
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_64KEY, handle.receive()) !=
        ERROR_SUCCESS) {
        return {};
    }
    std::array<char, kInstallationDirectoryBytes + 1> buffer{};
    // The size passed is 256 while the buffer holds 257, so the last, zeroed byte is never
    // written.
    DWORD size = kInstallationDirectoryBytes;
    DWORD type = 0;
    // A value longer than the buffer makes the query fail, and the result is then empty rather
    // than cut short.
    if (::RegQueryValueExA(handle.get(), kInstallationValue, nullptr, &type,
                           reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS) {
        return {};
    }
    // A value stored without its terminating zero still ends inside the buffer.
    return std::string(buffer.data());
}

std::string spoolFolder(const std::string& installationDirectory) {
    // An empty installation directory, from a failed lookup, gives "\Output", a path from the root
    // of the current drive.
    return installationDirectory + "\\" + kSpoolFolderName;
}

} // namespace settings
