// Print groups on disk: one subfolder of the settings folder per group, holding copies of the working
// files (the settings file and the saved properties files _Prop0 ... _Prop9).
#include "window/group_folders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwctype>
#include <functional>
#include <iterator>

#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/locations.h"
#include "settings/settings_keys.h"

namespace window {

namespace {

// The longest file name a group folder holds ("Tandi.ini"), and the room a path has.
constexpr size_t kLongestGroupFile = sizeof(settings::kSettingsFileName) - 1;
constexpr size_t kPathRoom = MAX_PATH - 1;

bool isDeviceName(std::wstring base) {
    // A device name stays one with an extension ("CON.txt") and with blanks before it.
    base = base.substr(0, base.find(L'.'));
    while (!base.empty() && base.back() == L' ') {
        base.pop_back();
    }
    std::transform(base.begin(), base.end(), base.begin(),
                   [](wchar_t c) { return wchar_t(std::towupper(c)); });
    static constexpr std::array<const wchar_t*, 4> kDevices = {L"CON", L"PRN", L"AUX", L"NUL"};
    if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) {
        return true;
    }
    return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
           base[3] >= L'1' && base[3] <= L'9';
}

// A new entry's name while it is made: as short as "Tandi.ini", so that it fits wherever the group's
// files fit; the process id keeps two programs apart, the attempt two leftovers.
constexpr unsigned kTemporaryNameAttempts = 16;

std::wstring temporaryName(unsigned attempt) {
    wchar_t name[16];
    std::swprintf(name, std::size(name), L"~Tnd%04X",
                  (unsigned(::GetCurrentProcessId()) * 16 + attempt) & 0xFFFF);
    return name;
}

// Makes a new entry in `folder` under a name nothing holds yet: `make` creates it and fails with
// ERROR_FILE_EXISTS (never opening what is there) when the name is taken. The entry's path, or the
// error that stopped it.
struct NewEntry {
    std::wstring path;
    DWORD error = 0;
};
NewEntry makeNewEntry(const std::wstring& folder, const std::function<DWORD(const std::wstring&)>& make) {
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::wstring path = folder + temporaryName(attempt);
        const DWORD error = make(path);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return {path, error};
        }
    }
    return {{}, ERROR_FILE_EXISTS};
}

DWORD lastErrorOr(BOOL done) {
    if (done) {
        return 0;
    }
    const DWORD error = ::GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

// Deletes a file entry without following it: an empty file of our own first takes its place, and that
// is deleted. Where links to files look like files (Wine), deleting the name itself would delete what
// it points to, which may lie anywhere.
void deleteNotFollowing(const std::wstring& folder, const std::wstring& path) {
    const NewEntry standIn = makeNewEntry(folder, [](const std::wstring& candidate) {
        platform::ScopedFile made(::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        return lastErrorOr(bool(made));
    });
    if (standIn.error != 0) {
        return;
    }
    if (::MoveFileExW(standIn.path.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(path.c_str());
    } else {
        ::DeleteFileW(standIn.path.c_str());
    }
}

// Wide throughout: a folder's entries may hold characters the ANSI code page has not.
bool removeTree(std::wstring folder) {
    while (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return ::RemoveDirectoryW(folder.c_str()) != FALSE;
    }
    WIN32_FIND_DATAW entry{};
    platform::ScopedFind find(::FindFirstFileW((folder + L"\\*.*").c_str(), &entry));
    if (!find) {
        return false;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring child = folder + L"\\" + name;
        const bool directory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!directory) {
            deleteNotFollowing(folder + L"\\", child);
        } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // A link is removed as a link; the folder it points to may lie anywhere.
            ::RemoveDirectoryW(child.c_str());
        } else {
            removeTree(child);
        }
    } while (::FindNextFileW(find.get(), &entry));
    find.reset();
    return ::RemoveDirectoryW(folder.c_str()) != FALSE;
}

// A reader that holds the target open (the engine reading a saved properties file) only for a moment
// keeps the move from replacing it: it is tried again for a while.
constexpr int kMoveAttempts = 10;
constexpr DWORD kMoveRetryDelay = 50;

DWORD moveReplacing(const std::wstring& from, const std::wstring& to) {
    DWORD error = 0;
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            return 0;
        }
        error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION &&
            error != ERROR_ACCESS_DENIED) {
            break;
        }
        ::Sleep(kMoveRetryDelay);
    }
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

} // namespace

std::vector<std::string> groupFolderNames(const std::string& settingsFolder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    platform::ScopedFind find(::FindFirstFileA((settingsFolder + "\\*").c_str(), &entry));
    if (!find) {
        return names;
    }
    do {
        const std::string name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != "." && name != "..") {
            names.push_back(name);
        }
    } while (::FindNextFileA(find.get(), &entry));
    return names;
}

GroupNameProblem checkGroupName(const std::string& settingsFolder, const std::string& name) {
    const std::wstring wide = platform::widen(name);
    if (wide.empty() || wide == L"." || wide == L".." || wide.back() == L'.' || wide.back() == L' ' ||
        wide.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos ||
        std::any_of(wide.begin(), wide.end(), [](wchar_t c) { return c < 0x20; }) || isDeviceName(wide)) {
        return GroupNameProblem::NotAFolderName;
    }
    const size_t longest = platform::widen(settingsFolder).size() + 1 + wide.size() + 1 + kLongestGroupFile;
    return longest > kPathRoom ? GroupNameProblem::TooLong : GroupNameProblem::None;
}

DWORD copyReplacing(const std::string& from, const std::string& to) {
    const std::wstring source = platform::widen(from);
    const std::wstring target = platform::widen(to);
    // The copy is made under a new name and then takes the target's place. A file or link already
    // standing under the target's name is replaced as a directory entry, never written through, so a
    // link planted there cannot carry the copy out of the folder; and a reader never sees half a file.
    const NewEntry copy = makeNewEntry(
        target.substr(0, target.find_last_of(L'\\') + 1), [&source](const std::wstring& candidate) {
            // Fail-if-exists: an entry of that name is never opened.
            return lastErrorOr(::CopyFileW(source.c_str(), candidate.c_str(), TRUE));
        });
    if (copy.error != 0) {
        return copy.error;
    }
    const DWORD error = moveReplacing(copy.path, target);
    if (error != 0) {
        ::DeleteFileW(copy.path.c_str());
    }
    return error;
}

DWORD copySavedPropertiesFiles(const std::string& fromFolder, const std::string& toFolder) {
    for (int index = 0; index < settings::kSlotCount; ++index) {
        const std::string name = settings::savedPropertiesFileName(index);
        const DWORD error = copyReplacing(fromFolder + "\\" + name, toFolder + "\\" + name);
        if (error != 0 && error != ERROR_FILE_NOT_FOUND) {
            return error;
        }
    }
    return 0;
}

bool RemoveFolderTree(const std::string& path) {
    return removeTree(platform::widen(path));
}

} // namespace window
