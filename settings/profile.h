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

// Drops this process's cached copy of the file (WritePrivateProfileStringA with only the file), so that
// the next reading takes what another program wrote since. Wine keeps a copy per process and now and
// then reads from it after another process has changed the file.
void forgetCachedCopy(const std::string& file);

} // namespace settings
