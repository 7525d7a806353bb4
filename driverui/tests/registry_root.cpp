// A product key of a test's own under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
#include "driverui/tests/registry_root.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/scoped.h"
#include "testing/registry_tree.h"

namespace driverui_tests {
namespace {

// This is the parent of every key these roots use: the per-test paths and the saved copy of the
// product key.
constexpr const wchar_t* kTestsKey = L"Software\\TandoraTests";

} // namespace

RegistryRoot::RegistryRoot() {
    // The counter is static and atomic, so roots made in one process, even on several threads, get
    // different numbers: the second root of process 4120 ends in "4120-1".
    static std::atomic<unsigned> counter{0};
    path_ = std::wstring(kTestsKey) + L"\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++);
}

// Moves the product key's content in both hives aside for the test, leaving the fixed path empty.
RegistryRoot::RegistryRoot(const std::wstring& fixedPath)
    : path_(fixedPath), saved_(std::wstring(kTestsKey) + L"\\saved-product-key") {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // A run that ended without restoring left the content here: put it back first.
        if (testing_support::copyRegistryTree(hive, saved_, path_)) {
            testing_support::deleteRegistryTree(hive, saved_);
        }
        // A source is deleted only when its copy succeeded, so content is never removed without a
        // copy.
        if (testing_support::copyRegistryTree(hive, path_, saved_)) {
            testing_support::deleteRegistryTree(hive, path_);
        }
    }
}

RegistryRoot::~RegistryRoot() {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // This runs for both kinds of root; only a fixed-path root has a saved copy to put back,
        // since saved_ stays empty otherwise.
        testing_support::deleteRegistryTree(hive, path_);
        if (!saved_.empty() && testing_support::copyRegistryTree(hive, saved_, path_)) {
            testing_support::deleteRegistryTree(hive, saved_);
        }
    }
}

// For example, "Converter\\PDF" gives the root path followed by \\Converter\\PDF, and the empty
// subkey gives the root itself.
std::wstring RegistryRoot::keyPath(const std::wstring& subkey) const {
    return subkey.empty() ? path_ : path_ + L"\\" + subkey;
}

void RegistryRoot::createKey(HKEY hive, const std::wstring& subkey, DWORD options) const {
    platform::ScopedRegKey key;
    // options goes straight to RegCreateKeyExW; the handle closes when key leaves scope.
    ASSERT_EQ(::RegCreateKeyExW(hive, keyPath(subkey).c_str(), 0, nullptr, options, KEY_ALL_ACCESS, nullptr,
                                key.receive(), nullptr),
              ERROR_SUCCESS);
}

void RegistryRoot::setRaw(HKEY hive, const std::wstring& subkey, const std::wstring& name, DWORD type,
                          const std::string& bytes) const {
    platform::ScopedRegKey key;
    // The key is created when it is missing, so values can be set without calling createKey first.
    ASSERT_EQ(::RegCreateKeyExW(hive, keyPath(subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                key.receive(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key.get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                               DWORD(bytes.size())),
              ERROR_SUCCESS);
}

void RegistryRoot::setNumber(HKEY hive, const std::wstring& subkey, const std::wstring& name,
                             DWORD number) const {
    // These are the DWORD's four bytes as they lie in memory.
    setRaw(hive, subkey, name, REG_DWORD,
           std::string(reinterpret_cast<const char*>(&number), sizeof(number)));
}

void RegistryRoot::setText(HKEY hive, const std::wstring& subkey, const std::wstring& name,
                           const std::wstring& text) const {
    // The length includes the terminating zero: "9.9" is stored as 8 bytes.
    setRaw(hive, subkey, name, REG_SZ,
           std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)));
}

std::optional<RegistryRoot::Raw> RegistryRoot::raw(HKEY hive, const std::wstring& subkey,
                                                   const std::wstring& name) const {
    platform::ScopedRegKey key;
    // A missing key, a missing value and a failed read all give nullopt.
    if (::RegOpenKeyExW(hive, keyPath(subkey).c_str(), 0, KEY_READ, key.receive()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    // The first call only asks for the size.
    if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                           &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The bytes are trimmed to the size the second call reports.
    bytes.resize(size);
    return Raw{type, bytes};
}

std::optional<DWORD> RegistryRoot::number(HKEY hive, const std::wstring& subkey,
                                          const std::wstring& name) const {
    const auto value = raw(hive, subkey, name);
    // Only a REG_DWORD of exactly four bytes counts as a number.
    if (!value || value->type != REG_DWORD || value->bytes.size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    return *reinterpret_cast<const DWORD*>(value->bytes.data());
}

std::optional<std::wstring> RegistryRoot::text(HKEY hive, const std::wstring& subkey,
                                               const std::wstring& name) const {
    const auto value = raw(hive, subkey, name);
    if (!value || value->type != REG_SZ) {
        return std::nullopt;
    }
    // Integer division drops a trailing odd byte; 14 bytes give 7 characters.
    std::wstring wide(value->bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(value->bytes.data(), wide.size() * sizeof(wchar_t), reinterpret_cast<char*>(wide.data()));
    // The result is built from c_str(), so the text stops at its first zero: a stored "9E29"
    // followed by three zero characters comes back as "9E29".
    return std::wstring(wide.c_str());
}

bool RegistryRoot::keyExists(HKEY hive, const std::wstring& subkey) const {
    platform::ScopedRegKey key;
    return ::RegOpenKeyExW(hive, keyPath(subkey).c_str(), 0, KEY_READ, key.receive()) == ERROR_SUCCESS;
}

} // namespace driverui_tests
