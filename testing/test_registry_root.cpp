// A registry root of a test's own, removed with everything under it.
#include "testing/test_registry_root.h"

#include <atomic>

#include "platform/scoped.h"
#include "platform/text.h"

namespace testing_support {

namespace {

platform::ScopedRegKey createKey(HKEY hive, const std::string& path) {
    platform::ScopedRegKey key;
    ::RegCreateKeyExA(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                      key.receive(), nullptr);
    return key;
}

} // namespace

TestRegistryRoot::TestRegistryRoot() {
    static std::atomic<unsigned> counter{0};
    key_ = "Software\\Ombrix\\TandoraTest-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(counter++);
}

TestRegistryRoot::~TestRegistryRoot() {
    for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        ::RegDeleteTreeA(hive, key_.c_str());
        ::RegDeleteKeyExA(hive, key_.c_str(), KEY_WOW64_64KEY, 0);
    }
}

void TestRegistryRoot::setInstallationDirectory(const std::string& folder) const {
    const auto key = createKey(HKEY_LOCAL_MACHINE, key_);
    ::RegSetValueExA(key.get(), "Installation Directory", 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(folder.c_str()), static_cast<DWORD>(folder.size() + 1));
}

void TestRegistryRoot::setNumber(HKEY hive, const std::string& group, const std::string& name,
                                 DWORD value) const {
    const auto key = createKey(hive, key_ + "\\" + group);
    ::RegSetValueExA(key.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                     sizeof(value));
}

void TestRegistryRoot::setText(HKEY hive, const std::string& group, const std::string& name,
                               const std::wstring& value) const {
    const auto key = createKey(hive, key_ + "\\" + group);
    const std::wstring wideName = platform::widen(name, CP_ACP);
    ::RegSetValueExW(key.get(), wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

} // namespace testing_support
