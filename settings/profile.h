// Reading and writing INI values through the private-profile functions, with explicit limits.
#pragma once

#include <string>

namespace settings {

// GetPrivateProfileIntA.
[[nodiscard]] int readInt(const std::string& file, const char* section, const char* key, int defaultValue);

// GetPrivateProfileStringA into a buffer of limit + 1 bytes: at most `limit` characters come back.
[[nodiscard]] std::string readString(const std::string& file, const char* section, const char* key,
                                     const char* defaultValue, size_t limit);

// WritePrivateProfileStringA; false (and the last error) when it fails.
[[nodiscard]] bool writeString(const std::string& file, const char* section, const char* key,
                               const std::string& value);

} // namespace settings
