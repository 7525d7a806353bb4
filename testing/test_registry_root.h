// A registry root of a test's own under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER (64-bit view), in
// place of "Software\Ombrix\Tandora": the installation directory and driver settings groups can be
// written there, and everything under it goes when the holder ends.
#pragma once

#include <windows.h>

#include <string>

namespace testing_support {

class TestRegistryRoot {
public:
    TestRegistryRoot();
    TestRegistryRoot(const TestRegistryRoot&) = delete;
    TestRegistryRoot& operator=(const TestRegistryRoot&) = delete;
    ~TestRegistryRoot();

    // "Software\Ombrix\TandoraTest-<process>-<n>"
    [[nodiscard]] const std::string& key() const { return key_; }

    // "Installation Directory" under HKLM.
    void setInstallationDirectory(const std::string& folder) const;
    // A value of a group ("Application\Postconverter") under the hive; the key is made as needed.
    void setNumber(HKEY hive, const std::string& group, const std::string& name, DWORD value) const;
    void setText(HKEY hive, const std::string& group, const std::string& name,
                 const std::wstring& value) const;

private:
    std::string key_;
};

} // namespace testing_support
