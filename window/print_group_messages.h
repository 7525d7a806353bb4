// The messages of the print group operations: every box carries the window's caption and is task-modal
// and topmost; each names its own button language.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/language.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/user_interface.h"
#include "settings/locations.h"
#include "window/group_folders.h"

namespace window {

namespace group_text {
inline constexpr platform::Bilingual kNoCurrentGroup{"印刷グループ名の取得に失敗しました。",
                                                     "Can not get Print Group"};
inline constexpr platform::Bilingual kNotAFolderName{
    "この名前は印刷グループ名に使えません。\n\\ / : * ? \" < > | を含む名前、\".\" と \"..\"、CON や LPT1 "
    "などの装置名、最後が点か空白の名前はフォルダー名になりません。",
    "This name cannot be a Print Group name.\nA name with \\ / : * ? \" < > |, \".\" and \"..\", a device "
    "name "
    "such as CON or LPT1, and a name that ends with a dot or a blank cannot be a folder name."};
inline constexpr platform::Bilingual kTooLong{"印刷グループ名が長すぎます。短い名前にしてください。",
                                              "The Print Group name is too long. Choose a shorter one."};
} // namespace group_text

class GroupMessages {
public:
    GroupMessages(platform::UserInterface& ui, platform::System& system, platform::Language language)
        : ui_(ui), system_(system), language_(language), caption_(settings::windowMessageCaption(language)) {}

    // `style`: buttons and icon.
    int show(HWND owner, std::string_view text, UINT style, WORD buttons) const {
        return platform::messageBox(ui_, owner, text, caption_, style | MB_TASKMODAL | MB_TOPMOST, buttons);
    }
    int show(HWND owner, const platform::Bilingual& text, UINT style, WORD buttons) const {
        return show(owner, platform::pick(text, language_), style, buttons);
    }
    // A file copy that failed: the system's text for its error.
    void copyFailed(HWND owner, DWORD error) const {
        show(owner, platform::systemErrorText(system_, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)),
             MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
    }
    // The settings file and the saved properties files copied into a group's folder. A failed copy of the
    // settings file is reported when asked for and the copying goes on; a failed copy of a saved
    // properties file (other than a missing one) is reported and stops it: false.
    bool copyWorkingFiles(HWND owner, const std::string& settingsFile, const std::string& groupFolder,
                          bool reportSettingsFileCopy) const {
        const DWORD settingsError =
            copyReplacing(settingsFile, groupFolder + "\\" + settings::kSettingsFileName);
        if (settingsError != 0 && reportSettingsFileCopy) {
            copyFailed(owner, settingsError);
        }
        const std::string settingsFolder = settingsFile.substr(0, settingsFile.find_last_of('\\'));
        if (const DWORD error = copySavedPropertiesFiles(settingsFolder, groupFolder); error != 0) {
            copyFailed(owner, error);
            return false;
        }
        return true;
    }
    // A name that cannot be a group's folder name; true when it can.
    [[nodiscard]] bool acceptsName(HWND owner, const std::string& settingsFolder,
                                   const std::string& name) const {
        switch (checkGroupName(settingsFolder, name)) {
        case GroupNameProblem::None:
            return true;
        case GroupNameProblem::NotAFolderName:
            show(owner, group_text::kNotAFolderName, MB_OK | MB_ICONINFORMATION, platform::kJapaneseButtons);
            return false;
        case GroupNameProblem::TooLong:
            show(owner, group_text::kTooLong, MB_OK | MB_ICONINFORMATION, platform::kJapaneseButtons);
            return false;
        }
        return false;
    }

private:
    platform::UserInterface& ui_;
    platform::System& system_;
    platform::Language language_;
    std::string caption_;
};

} // namespace window
