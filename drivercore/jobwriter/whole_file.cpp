// Reading an input file whole, in bounded chunks.
#include "drivercore/jobwriter/whole_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/scoped.h"

namespace drivercore {

std::optional<std::string> readWholeFile(const std::wstring& path) {
    // Sharing for reading lets other readers keep the file open; a failure here leaves
    // CreateFileW's error as the last error.
    const platform::ScopedFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    // Wine opens a folder as a file.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // A folder is refused with access denied, as the header promises, even where it opened.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        return std::nullopt;
    }
    // Sizes from 0x7FFFFFFF bytes up are refused before anything is allocated.
    if (size.QuadPart >= 0x7FFFFFFF) {
        ::SetLastError(ERROR_FILE_TOO_LARGE);
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        // Each read asks for at most 1 << 24 = 16,777,216 bytes, so the count fits a DWORD; for
        // example, a 40 MB file takes three reads.
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, size_t(1) << 24));
        if (!::ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr)) {
            return std::nullopt;
        }
        if (read == 0) { // the file was cut meanwhile
            // The bytes actually read are returned, not a zero-filled tail.
            bytes.resize(done);
            break;
        }
        done += read;
    }
    return bytes;
}

} // namespace drivercore
