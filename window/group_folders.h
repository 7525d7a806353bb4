// Print groups on disk: one subfolder of the settings folder per group, holding copies of the working
// files (the settings file and the saved properties files _Prop0 ... _Prop9).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace window {

// The names of the settings folder's subfolders, in the order the file system lists them.
[[nodiscard]] std::vector<std::string> groupFolderNames(const std::string& settingsFolder);

// Why a name cannot be a group's folder name.
enum class GroupNameProblem {
    None,
    NotAFolderName, // ".", "..", a separator, a drive, a character a file name cannot hold, a device name,
                    // or a dot or blank at its end (Windows would drop it and use another folder)
    TooLong,        // a file of the group would not fit a 260-character path
};

// Names are ANSI texts as the settings file keeps them; they are looked at as characters, so that the
// second byte of a double-byte character is never taken for a separator.
[[nodiscard]] GroupNameProblem checkGroupName(const std::string& settingsFolder, const std::string& name);

// `from` copied into `to`'s folder under a new name, which then replaces `to` (a file, or a link, which is
// replaced and never written through): 0, or the error that stopped it (ERROR_FILE_NOT_FOUND for a
// missing source).
[[nodiscard]] DWORD copyReplacing(const std::string& from, const std::string& to);

// _Prop0 ... _Prop9 of one folder over those of another. A missing source is skipped (the target's file
// stays); any other failure stops the copying: 0, or that error.
[[nodiscard]] DWORD copySavedPropertiesFiles(const std::string& fromFolder, const std::string& toFolder);

// Removes a folder with everything in it; true when the folder itself was removed. A junction or
// symbolic link inside is removed as a link: what it points to is never entered.
bool RemoveFolderTree(const std::string& path);

} // namespace window
