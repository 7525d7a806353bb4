// Reads and writes of single settings values in the registry hives, and the INI overrides.
#include "driverui/registry_values.h"

#include <array>

#include "driverui/driver_settings.h"
#include "driverui/security_id.h"
#include "platform/scoped.h"

namespace lumo {
namespace {

// KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY
constexpr REGSAM kWriteAccess = 0x2001F;
// A buffer of 512 characters holds at most 511 characters of an INI text plus the terminating
// zero; longer entries arrive cut.
constexpr DWORD kIniTextCharacters = 512;

// The first query only learns the byte size; the second reads into a buffer of that many bytes
// rounded up to whole characters, for example 10 bytes give 5 characters and 11 bytes give 6.
bool readText(HKEY key, RegistryValue& value, LSTATUS& result) {
    DWORD size = 0;
    result = ::RegQueryValueExW(key, value.name.c_str(), nullptr, nullptr, nullptr, &size);
    if (result != ERROR_SUCCESS) {
        return false;
    }
    // Rounded up, so that an odd byte count (a damaged value) is still read whole.
    std::wstring buffer((size + 1) / 2, L'\0');
    // The second call is told the buffer's real byte count, which is one byte more than reported
    // when the size was odd.
    size = DWORD(buffer.size() * sizeof(wchar_t));
    result = ::RegQueryValueExW(key, value.name.c_str(), nullptr, nullptr,
                                reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (result != ERROR_SUCCESS) {
        return false;
    }
    // Assigning through c_str() stops at the first zero, so the stored terminator and anything
    // after it are not kept.
    value.text.assign(buffer.c_str());
    return true;
}

bool readNumber(HKEY key, RegistryValue& value, LSTATUS& result) {
    DWORD number = 0;
    DWORD size = sizeof(number);
    result = ::RegQueryValueExW(key, value.name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&number),
                                &size);
    if (result != ERROR_SUCCESS) {
        return false;
    }
    // On a failed query the number is not touched, so the value keeps its preset default.
    value.number = number;
    return true;
}

} // namespace

// The last error is cleared first; on return it is ERROR_PATH_NOT_FOUND for a missing SID or key,
// otherwise the query's status, which readRegistryValues inspects.
bool readRegistryValue(RegistryValue& value, HKEY hive, const std::wstring& sid) {
    ::SetLastError(ERROR_SUCCESS);
    if (hive == HKEY_USERS && sid.empty()) {
        // Without the user's SID there is no key of theirs to read.
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // For HKEY_USERS the path is the SID, a backslash and keyPath; every other hive uses keyPath
    // alone and ignores sid.
    const std::wstring path = hive == HKEY_USERS ? sid + L"\\" + value.keyPath : value.keyPath;
    platform::ScopedRegKey key;
    // Any failure to open the key is reported as ERROR_PATH_NOT_FOUND, which makes
    // readRegistryValues fail, unlike a missing value inside an existing key.
    if (::RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, key.receive()) != ERROR_SUCCESS) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    LSTATUS result = ERROR_SUCCESS;
    const bool read =
        value.kind == REG_SZ ? readText(key.get(), value, result) : readNumber(key.get(), value, result);
    // The key is closed before the last error is set, so the status left for the caller is the
    // query's.
    key.reset();
    ::SetLastError(DWORD(result));
    return read;
}

bool readRegistryValues(std::vector<RegistryValue>& values, DWORD hives, DWORD session) {
    // A hive set with none of the three known bits is rejected before any SID lookup.
    if ((hives & (kCurrentUser | kUsersHive | kLocalMachine)) == 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::wstring sid;
    // An empty SID makes every HKEY_USERS read fail with ERROR_PATH_NOT_FOUND, so when the users
    // hive is the last hive tried the whole read fails.
    if (!lumo_internal::getSecurityId(sid, session)) {
        sid.clear(); // already logged; the users hive then gives nothing
    }
    // Hives are tried in a fixed order and the first hit wins; with kCurrentUser and kLocalMachine
    // and the value only under HKEY_LOCAL_MACHINE, the machine's value is taken. Values read
    // before a failing one stay filled.
    for (RegistryValue& value : values) {
        bool found = false;
        if ((hives & kCurrentUser) != 0) {
            found = readRegistryValue(value, HKEY_CURRENT_USER, sid);
        }
        if (!found && (hives & kUsersHive) != 0) {
            found = readRegistryValue(value, HKEY_USERS, sid);
        }
        if (!found && (hives & kLocalMachine) != 0) {
            found = readRegistryValue(value, HKEY_LOCAL_MACHINE, sid);
        }
        // A value may be missing as long as its key exists in the last hive tried.
        if (!found && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
            return false;
        }
    }
    ::SetLastError(ERROR_SUCCESS);
    return true;
}

// sid plays no part here, so for HKEY_USERS the keyPath must already start with the SID.
bool writeRegistryValue(const RegistryValue& value, HKEY hive) {
    platform::ScopedRegKey key;
    LSTATUS result = ::RegCreateKeyExW(hive, value.keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       kWriteAccess, nullptr, key.receive(), nullptr);
    if (result != ERROR_SUCCESS) {
        ::SetLastError(DWORD(result));
        return false;
    }
    // Any kind other than REG_SZ is written as REG_DWORD; a text "abc" is written as 8 bytes,
    // three characters and the zero.
    if (value.kind == REG_SZ) {
        result = ::RegSetValueExW(key.get(), value.name.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(value.text.c_str()),
                                  DWORD((value.text.size() + 1) * sizeof(wchar_t)));
    } else {
        result = ::RegSetValueExW(key.get(), value.name.c_str(), 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&value.number), sizeof(value.number));
    }
    key.reset();
    ::SetLastError(DWORD(result));
    return result == ERROR_SUCCESS;
}

void applyIniOverrides(const std::wstring& section, std::vector<RegistryValue>& values,
                       const std::wstring& iniPath) {
    if (iniPath.empty()) {
        return;
    }
    for (RegistryValue& value : values) {
        // An empty INI entry cannot clear a text, since only non-empty results replace it.
        if (value.kind == REG_SZ) {
            std::array<wchar_t, kIniTextCharacters> text{};
            ::GetPrivateProfileStringW(section.c_str(), value.name.c_str(), L"", text.data(),
                                       kIniTextCharacters, iniPath.c_str());
            if (text[0] != L'\0') {
                value.text = text.data();
            }
        } else {
            const UINT number =
                ::GetPrivateProfileIntW(section.c_str(), value.name.c_str(), -1, iniPath.c_str());
            // -1 is the marker for an absent key, so an INI number that reads as UINT(-1) also
            // leaves the value as read.
            if (number != UINT(-1)) {
                value.number = number;
            }
        }
    }
}

} // namespace lumo
