// One settings value on its way between a record and the registry, and the reads and writes of
// such values in the hives.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace lumo {

struct RegistryValue {
    std::wstring keyPath; // the group's key path below the hive
    std::wstring name;
    DWORD kind;        // REG_SZ or REG_DWORD
    DWORD number;      // preset with the default
    std::wstring text; // preset with the default
};

// Reads every value from the hives of the set, current user first, then the users hive below the
// session user's SID, then the local machine. A value that no hive gives keeps its default when the
// last attempt ended with ERROR_FILE_NOT_FOUND; any other error fails the whole read.
[[nodiscard]] bool readRegistryValues(std::vector<RegistryValue>& values, DWORD hives, DWORD session);

// One value from one hive (for HKEY_USERS below sid). Texts end at their first zero; numbers are
// read as 4 bytes whatever type is stored, so a larger one fails with ERROR_MORE_DATA. The value
// keeps what it held when the read fails; the last error is the registry's result.
[[nodiscard]] bool readRegistryValue(RegistryValue& value, HKEY hive, const std::wstring& sid);

// Creates the key when missing and sets the value (texts as REG_SZ with their terminating zero).
[[nodiscard]] bool writeRegistryValue(const RegistryValue& value, HKEY hive);

// Replaces values by the non-empty texts and the numbers other than -1 that the INI file's section
// holds; nothing happens when iniPath is empty.
void applyIniOverrides(const std::wstring& section, std::vector<RegistryValue>& values,
                       const std::wstring& iniPath);

} // namespace lumo
