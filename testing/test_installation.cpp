// A simulated installation: a temporary installation directory with its spool folder, registered
// under a key of HKEY_LOCAL_MACHINE; the key's previous state comes back at the end.
#include "testing/test_installation.h"

#include <windows.h>

#include <array>

#include "platform/scoped.h"

namespace testing_support {

namespace {
constexpr char kValueName[] = "Installation Directory";
// Every key access uses the 64-bit registry view, also from a 32-bit test.
constexpr REGSAM kView = KEY_WOW64_64KEY;

// A closed handle when opening fails.
platform::ScopedRegKey openKey(const std::string& key, REGSAM access) {
    platform::ScopedRegKey handle;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, access | kView, handle.receive()) !=
        ERROR_SUCCESS) {
        handle.reset();
    }
    return handle;
}
} // namespace

// root_ is declared before directory_, so the temporary folder exists when the initialiser list
// joins its path.
TestInstallation::TestInstallation(std::string key, const std::string& folderName)
    : key_(std::move(key)), directory_(root_ / folderName) {
    createFolders(spoolFolder());
    if (const auto existing = openKey(key_, KEY_READ)) {
        keyExisted_ = true;
        std::array<char, 1024> value{};
        // One byte below the buffer's size keeps a terminating zero even when the stored text has
        // none.
        DWORD size = DWORD(value.size() - 1);
        if (::RegQueryValueExA(existing.get(), kValueName, nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(value.data()), &size) == ERROR_SUCCESS) {
            previousValue_ = value.data();
        }
    }
    // Creates the key if it is missing and points its value at the test's directory, with the
    // terminating zero included in the size.
    platform::ScopedRegKey handle;
    ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_WRITE | kView, nullptr,
                      handle.receive(), nullptr);
    ::RegSetValueExA(handle.get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(directory_.c_str()),
                     DWORD(directory_.size() + 1));
}

// A key that did not exist is deleted; otherwise its previous value is written back, or the test's
// value is deleted when there was none.
TestInstallation::~TestInstallation() {
    if (!keyExisted_) {
        ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), kView, 0);
        return;
    }
    const auto handle = openKey(key_, KEY_WRITE);
    if (previousValue_) {
        ::RegSetValueExA(handle.get(), kValueName, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(previousValue_->c_str()),
                         DWORD(previousValue_->size() + 1));
    } else {
        ::RegDeleteValueA(handle.get(), kValueName);
    }
}

} // namespace testing_support
