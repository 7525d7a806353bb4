// Where the shared files lie: the settings path, application-data and installation directory lookups.
#pragma once

#include <optional>
#include <string>

#include "platform/language.h"
#include "platform/shell.h"
#include "platform/user_interface.h"
#include "settings/settings_keys.h"

namespace settings {

// Who asks: each program shows its own failure messages.
enum class Program {
    Engine,      // Tandora.exe
    Window,      // Tnd3UI.exe, main dialog
    GroupDialog, // Tnd3UI.exe, the print group dialog's own copy of the settings path lookup
};

struct LookupContext {
    platform::Shell& shell;
    platform::UserInterface& ui;
    platform::Language language;
    Program program;
};

// The message caption of the settings window's boxes.
[[nodiscard]] std::string windowMessageCaption(platform::Language language);

// The settings file's full path (creating the settings folder when missing), or nothing after the
// program's message (no message when only the folder cannot be created or the path grows too long).
[[nodiscard]] std::optional<std::string> settingsFilePath(const LookupContext& context);
// The same, with the program's message for every failure: for a program that ends without its settings
// file, where a silent end would leave the user without a word.
[[nodiscard]] std::optional<std::string> reportedSettingsFilePath(const LookupContext& context);

// The roaming application-data folder (without \Tandora), or nothing after "Can not get %AppData% path".
[[nodiscard]] std::optional<std::string> applicationDataPath(const LookupContext& context);

// The settings folder's file of that name (Place.ini, _Prop3), through the application-data lookup.
[[nodiscard]] std::optional<std::string> settingsFolderFile(const LookupContext& context,
                                                            const std::string& name);

// The saved properties file name of a slot index 0 ... 9 ("_Prop3").
[[nodiscard]] std::string savedPropertiesFileName(int slotIndex);

// "Installation Directory" under HKLM\<key> in the 64-bit view (at most 255 characters), empty when
// the key or the value is missing. Tests pass a key of their own.
[[nodiscard]] std::string installationDirectory(const char* key = kInstallationKey);

// The spool folder: the installation directory followed by \Output.
[[nodiscard]] std::string spoolFolder(const std::string& installationDirectory);

} // namespace settings
