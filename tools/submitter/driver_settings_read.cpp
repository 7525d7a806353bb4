// The post-converter and PDF converter settings, current user first, then local machine.
#include "tools/submitter/driver_settings_read.h"

#include <vector>

#include "platform/scoped.h"
#include "platform/text.h"

namespace submitter {

namespace {

// Hives are tried in this order, so a value under the current user wins over the local machine's.
const HKEY kHivesInOrder[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};

// One value from one hive: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such value), ERROR_PATH_NOT_FOUND
// (no such key) or the registry's error.
LONG readValue(HKEY hive, const std::wstring& key, const wchar_t* name, std::vector<BYTE>& data) {
    platform::ScopedRegKey handle;
    // Any failure to open the key, whatever its cause, is reported as ERROR_PATH_NOT_FOUND.
    // KEY_WOW64_64KEY reads the 64-bit view.
    if (::RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, handle.receive()) !=
        ERROR_SUCCESS) {
        return ERROR_PATH_NOT_FOUND;
    }
    DWORD size = 0;
    // The first query only sizes the buffer; the second fills it.
    LONG result = ::RegQueryValueExW(handle.get(), name, nullptr, nullptr, nullptr, &size);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    data.assign(size, 0);
    result = ::RegQueryValueExW(handle.get(), name, nullptr, nullptr, data.data(), &size);
    // The buffer is trimmed to the byte count the second query reports.
    data.resize(size);
    return result;
}

// The value from the first hive that has it; nothing (and `failed` set) when the last hive tried
// fails otherwise than by not having the value, which fails the whole load.
std::optional<std::vector<BYTE>> findValue(const std::wstring& key, const wchar_t* name, bool& failed) {
    // Only the last hive's result is kept. A value missing from the current user but found under
    // the local machine succeeds. A key missing from both hives ends in ERROR_PATH_NOT_FOUND and
    // fails the load, while a key present with the value absent gives ERROR_FILE_NOT_FOUND and the
    // caller's fallback.
    LONG result = ERROR_FILE_NOT_FOUND;
    std::vector<BYTE> data;
    for (const HKEY hive : kHivesInOrder) {
        result = readValue(hive, key, name, data);
        if (result == ERROR_SUCCESS) {
            return data;
        }
    }
    // failed only ever turns on, so one bad value fails the whole group while the later reads
    // still run.
    failed = failed || result != ERROR_FILE_NOT_FOUND;
    return std::nullopt;
}

DWORD number(const std::wstring& key, const wchar_t* name, DWORD fallback, bool& failed) {
    const auto data = findValue(key, name, failed);
    // Only a value of exactly four bytes is used. A missing or shorter value gives the fallback
    // without failing, and a longer one also sets failed.
    if (!data || data->size() != sizeof(DWORD)) {
        failed = failed || (data && data->size() > sizeof(DWORD));
        return fallback;
    }
    // The four stored bytes are read as the DWORD.
    return *reinterpret_cast<const DWORD*>(data->data());
}

std::wstring text(const std::wstring& key, const wchar_t* name, bool& failed) {
    const auto data = findValue(key, name, failed);
    if (!data) {
        return {};
    }
    // The bytes are read as UTF-16 units, with an odd trailing byte dropped. The text is cut at
    // the first NUL, which removes a stored terminator and anything after it.
    const std::wstring all(reinterpret_cast<const wchar_t*>(data->data()), data->size() / sizeof(wchar_t));
    return all.substr(0, all.find(L'\0'));
}

std::wstring expanded(const std::wstring& value) {
    if (value.empty()) {
        return {};
    }
    // This call returns the length needed, counting the terminating NUL.
    const DWORD length = ::ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
    if (length == 0) {
        return {};
    }
    std::wstring result(length, L'\0');
    const DWORD written = ::ExpandEnvironmentStringsW(value.c_str(), result.data(), length);
    // The result is trimmed to the written count less its NUL. A failed call or a count larger
    // than the buffer gives empty text.
    result.resize(written > 0 && written <= length ? written - 1 : 0);
    return result;
}

std::wstring groupKey(const std::string& rootKey, const wchar_t* group) {
    // The ANSI root key is widened and the group appended, as in root +
    // "\Application\Postconverter".
    return platform::widen(rootKey, CP_ACP) + L"\\" + group;
}

} // namespace

std::optional<PostConverterSettings> loadPostConverterSettings(const std::string& rootKey) {
    const std::wstring key = groupKey(rootKey, L"Application\\Postconverter");
    bool failed = false;
    PostConverterSettings settings;
    // All three values are read before failed is checked, and the path is expanded only once the
    // group has loaded.
    settings.enabled = number(key, L"Enabled", 0, failed);
    settings.executable = text(key, L"Executable File", failed);
    settings.transferMode = number(key, L"Transfer Mode", 0, failed);
    if (failed) {
        return std::nullopt;
    }
    settings.expandedExecutable = expanded(settings.executable);
    return settings;
}

bool pdfConverterEnabled(const std::string& rootKey) {
    bool failed = false;
    const DWORD enabled = number(groupKey(rootKey, L"Converter\\PDF"), L"Enabled", 0, failed);
    // The converter counts as on for any nonzero value, and a failed load counts as off.
    return !failed && enabled != 0;
}

} // namespace submitter
