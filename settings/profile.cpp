// Reading and writing INI values through the private-profile functions, with explicit limits.
#include "settings/profile.h"

#include <windows.h>

#include <vector>

namespace settings {

int readInt(const std::string& file, const char* section, const char* key, int defaultValue) {
    // Gives defaultValue when the file or key is missing; the cast turns the UINT result back into
    // an int.
    return static_cast<int>(::GetPrivateProfileIntA(section, key, defaultValue, file.c_str()));
}

std::string readString(const std::string& file, const char* section, const char* key,
                       const char* defaultValue, size_t limit) {
    // Zero-filled with one byte more than limit, so the text always has its terminating zero.
    std::vector<char> buffer(limit + 1, '\0');
    const DWORD length = ::GetPrivateProfileStringA(section, key, defaultValue, buffer.data(),
                                                    DWORD(buffer.size()), file.c_str());
    // A cut value reports at most the buffer size minus one. With limit 127 the buffer is 128
    // bytes and a long value comes back as 127 characters; the clamp keeps the length within limit
    // in any case.
    return std::string(buffer.data(), length <= limit ? length : limit);
}

bool writeString(const std::string& file, const char* section, const char* key, const std::string& value) {
    return ::WritePrivateProfileStringA(section, key, value.c_str(), file.c_str()) != FALSE;
}

void forgetCachedCopy(const std::string& file) {
    (void)::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
}

} // namespace settings
