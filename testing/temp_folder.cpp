// A fresh folder under the temporary folder, removed with everything in it when the holder ends.
#include "testing/temp_folder.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/scoped.h"

namespace testing_support {

// The process id, the tick count and a shared counter make the name; when such a folder exists
// already, the loop tries again with the next counter value.
TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::array<char, MAX_PATH> base{};
    ::GetTempPathA(DWORD(base.size()), base.data());
    for (;;) {
        path_ = std::string(base.data()) + "tnd-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(::GetTickCount64()) + "-" + std::to_string(counter++);
        if (::CreateDirectoryA(path_.c_str(), nullptr)) {
            break;
        }
    }
}

// Everything in the folder goes with it, including files a test left there.
TempFolder::~TempFolder() {
    removeTree(path_);
}

void createFolders(const std::string& path) {
    // Starting at 3 skips a drive root such as "C:\": for "C:\a\b" it creates "C:\a", then
    // "C:\a\b", and failures such as a folder that already exists are ignored.
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            ::CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
        }
    }
}

void removeTree(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    // A link to a folder is not entered, so the contents of its target survive; the link itself is
    // removed as a folder below.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        for (const std::string& name : folderEntries(path)) {
            removeTree(path + "\\" + name);
        }
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::RemoveDirectoryA(path.c_str());
        return;
    }
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The attributes were reset just before so that a read-only entry can be removed; a folder
    // link needs RemoveDirectoryA, a file DeleteFileA.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::RemoveDirectoryA(path.c_str());
    } else {
        ::DeleteFileA(path.c_str());
    }
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened gives no characters, so the result is empty.
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

platform::ScopedFile holdOpen(const std::string& path) {
    return platform::ScopedFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool folderExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> folderEntries(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    platform::ScopedFind find(::FindFirstFileA((folder + "\\" + pattern).c_str(), &entry));
    if (find) {
        // A do-while loop, because FindFirstFileA has already filled in the first entry.
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        } while (::FindNextFileA(find.get(), &entry));
    }
    // Sorted by byte value, so upper-case names come before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testing_support
