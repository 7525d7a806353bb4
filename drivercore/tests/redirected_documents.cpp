// Redirecting the user's Documents folder for a test.
#include "drivercore/tests/redirected_documents.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/scoped.h"
#include "platform/text.h"

namespace drivercore_tests {

namespace {

// The key sits under HKEY_CURRENT_USER, so only the running user's Documents folder is moved.
constexpr wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kDocuments[] = L"Personal";

// The key is created if it is absent and opened with query and set rights only. A failure is
// recorded as a test failure, and the returned key is then empty.
platform::ScopedRegKey openShellFolders() {
    platform::ScopedRegKey key;
    EXPECT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0,
                                KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.receive(), nullptr),
              ERROR_SUCCESS);
    return key;
}

// The size includes the terminating null: a 4-character folder is written as (4 + 1) * 2 = 10
// bytes. The type is passed through, so a saved value goes back with the type it had.
void setValue(HKEY key, DWORD type, const std::wstring& text) {
    EXPECT_EQ(::RegSetValueExW(key, kDocuments, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                               DWORD((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

} // namespace

RedirectedDocuments::RedirectedDocuments(const std::string& folder) {
    const platform::ScopedRegKey key = openShellFolders();
    std::array<wchar_t, 1024> text{};
    DWORD type = 0;
    // One character less than the buffer is offered, so the zero-filled last element stays a
    // terminator even if the stored value has none.
    DWORD size = DWORD((text.size() - 1) * sizeof(wchar_t));
    if (::RegQueryValueExW(key.get(), kDocuments, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                           &size) == ERROR_SUCCESS) {
        // Only a successful read is saved. A missing value leaves saved_ empty, and the destructor
        // then deletes the value.
        saved_ = Value{type, text.data()};
    }
    // The folder is widened from the ANSI code page and stored as REG_SZ.
    setValue(key.get(), REG_SZ, platform::widen(folder, CP_ACP));
}

RedirectedDocuments::~RedirectedDocuments() {
    const platform::ScopedRegKey key = openShellFolders();
    // With nothing saved there was no value before the test, so it is removed instead of being
    // left pointing at the test's folder.
    if (saved_) {
        setValue(key.get(), saved_->type, saved_->text);
    } else {
        ::RegDeleteValueW(key.get(), kDocuments);
    }
}

} // namespace drivercore_tests
