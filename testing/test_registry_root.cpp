// A product key of a test's own under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
#include "testing/test_registry_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "platform/scoped.h"
#include "platform/text.h"

namespace testing_support {

// Only the name is made here; no key exists until a setter or createKey() writes one, and the
// counter keeps two roots of one process apart.
TestRegistryRoot::TestRegistryRoot() {
    static std::atomic<unsigned> counter{0};
    path_ = L"Software\\TandoraTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++);
}

// Both hives' content is set aside as these members are built, before the test writes anything.
TestRegistryRoot::TestRegistryRoot(const std::wstring& fixedPath) : path_(fixedPath) {
    userKey_.emplace(HKEY_CURRENT_USER, path_);
    machineKey_.emplace(HKEY_LOCAL_MACHINE, path_);
}

// Only a generated root is deleted here, in both hives.
TestRegistryRoot::~TestRegistryRoot() {
    if (!userKey_) { // a set-aside key removes what the test wrote itself
        for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            deleteRegistryTree(hive, path_);
        }
    }
}

std::string TestRegistryRoot::key() const {
    return platform::narrow(path_, CP_ACP);
}

std::wstring TestRegistryRoot::keyPath(const std::wstring& subkey) const {
    // An empty subkey names the root; "Converter" gives the root's path plus "\Converter".
    return subkey.empty() ? path_ : path_ + L"\\" + subkey;
}

void TestRegistryRoot::setInstallationDirectory(const std::string& folder) const {
    setText(HKEY_LOCAL_MACHINE, L"", L"Installation Directory", platform::widen(folder, CP_ACP));
}

void TestRegistryRoot::createKey(HKEY hive, const std::wstring& subkey, DWORD options) const {
    platform::ScopedRegKey key;
    // ASSERT_EQ returns from this void method on failure, which is why these helpers return
    // nothing; the test records the failure.
    ASSERT_EQ(::RegCreateKeyExW(hive, keyPath(subkey).c_str(), 0, nullptr, options, KEY_ALL_ACCESS, nullptr,
                                key.receive(), nullptr),
              ERROR_SUCCESS);
}

void TestRegistryRoot::setRaw(HKEY hive, const std::wstring& subkey, const std::wstring& name, DWORD type,
                              const std::string& bytes) const {
    platform::ScopedRegKey key;
    // RegCreateKeyExW opens the key or makes it together with any missing keys above it.
    ASSERT_EQ(::RegCreateKeyExW(hive, keyPath(subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                key.receive(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key.get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                               DWORD(bytes.size())),
              ERROR_SUCCESS);
}

void TestRegistryRoot::setNumber(HKEY hive, const std::wstring& subkey, const std::wstring& name,
                                 DWORD number) const {
    // The four bytes go in memory order, which is the little-endian order REG_DWORD stores.
    setRaw(hive, subkey, name, REG_DWORD,
           std::string(reinterpret_cast<const char*>(&number), sizeof(number)));
}

void TestRegistryRoot::setText(HKEY hive, const std::wstring& subkey, const std::wstring& name,
                               const std::wstring& text) const {
    // The size counts the terminating zero: "ab" is stored as three wide characters, 6 bytes.
    setRaw(hive, subkey, name, REG_SZ,
           std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)));
}

std::optional<TestRegistryRoot::Raw> TestRegistryRoot::raw(HKEY hive, const std::wstring& subkey,
                                                           const std::wstring& name) const {
    platform::ScopedRegKey key;
    if (::RegOpenKeyExW(hive, keyPath(subkey).c_str(), 0, KEY_READ, key.receive()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    // The first call asks only for the size and the second reads into a buffer of that size; the
    // size is then cut to what the second call reported.
    if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                           &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    bytes.resize(size);
    return Raw{type, bytes};
}

std::optional<DWORD> TestRegistryRoot::number(HKEY hive, const std::wstring& subkey,
                                              const std::wstring& name) const {
    const auto value = raw(hive, subkey, name);
    // Only a REG_DWORD of exactly four bytes gives a number; any other type or size gives nothing.
    if (!value || value->type != REG_DWORD || value->bytes.size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD number = 0;
    std::copy_n(value->bytes.data(), sizeof(number), reinterpret_cast<char*>(&number));
    return number;
}

std::optional<std::wstring> TestRegistryRoot::text(HKEY hive, const std::wstring& subkey,
                                                   const std::wstring& name) const {
    const auto value = raw(hive, subkey, name);
    if (!value || value->type != REG_SZ) {
        return std::nullopt;
    }
    // An odd trailing byte is dropped: 7 bytes give 3 wide characters.
    std::wstring wide(value->bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(value->bytes.data(), wide.size() * sizeof(wchar_t), reinterpret_cast<char*>(wide.data()));
    // The copy stops at the first zero, so the stored terminator and anything after it are cut:
    // "ab", zero, "c" gives "ab".
    return std::wstring(wide.c_str());
}

bool TestRegistryRoot::keyExists(HKEY hive, const std::wstring& subkey) const {
    platform::ScopedRegKey key;
    // Any failure to open, including missing rights, counts as absent.
    return ::RegOpenKeyExW(hive, keyPath(subkey).c_str(), 0, KEY_READ, key.receive()) == ERROR_SUCCESS;
}

DWORD TestRegistryRoot::valueCount(HKEY hive, const std::wstring& subkey) const {
    platform::ScopedRegKey key;
    DWORD values = 0;
    // A missing key and a key with no values both give 0.
    if (::RegOpenKeyExW(hive, keyPath(subkey).c_str(), 0, KEY_READ, key.receive()) != ERROR_SUCCESS ||
        ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        return 0;
    }
    return values;
}

} // namespace testing_support
