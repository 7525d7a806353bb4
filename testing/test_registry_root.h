// A product key of a test's own under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE (in place of
// "Software\Ombrix\Tandora"), removed from both hives at the end, with helpers that plant and inspect
// raw values below it; or the product's own key, emptied for the test and put back afterwards.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "testing/registry_tree.h"

namespace testing_support {

class TestRegistryRoot {
public:
    // "Software\TandoraTests\<process>-<n>", new and empty.
    TestRegistryRoot();
    // A fixed key (the product's own) emptied for the test: what both hives held there is moved
    // aside and put back at the end.
    explicit TestRegistryRoot(const std::wstring& fixedPath);
    TestRegistryRoot(const TestRegistryRoot&) = delete;
    TestRegistryRoot& operator=(const TestRegistryRoot&) = delete;
    ~TestRegistryRoot();

    // The key's path, to pass to the settings operations; key() is the same as ANSI text, for a
    // program's command line or a narrow interface.
    [[nodiscard]] const std::wstring& path() const { return path_; }
    [[nodiscard]] std::string key() const;

    // "Installation Directory" of the root under HKEY_LOCAL_MACHINE.
    void setInstallationDirectory(const std::string& folder) const;
    // subkey is below the root ("Converter\PDF"), empty for the root itself; keys are made as needed.
    void setNumber(HKEY hive, const std::wstring& subkey, const std::wstring& name, DWORD number) const;
    void setText(HKEY hive, const std::wstring& subkey, const std::wstring& name,
                 const std::wstring& text) const;
    void setRaw(HKEY hive, const std::wstring& subkey, const std::wstring& name, DWORD type,
                const std::string& bytes) const;
    void createKey(HKEY hive, const std::wstring& subkey, DWORD options = REG_OPTION_NON_VOLATILE) const;

    struct Raw {
        DWORD type;
        std::string bytes;
    };
    // The stored type and bytes; nothing when the value (or its key) is missing.
    [[nodiscard]] std::optional<Raw> raw(HKEY hive, const std::wstring& subkey,
                                         const std::wstring& name) const;
    [[nodiscard]] std::optional<DWORD> number(HKEY hive, const std::wstring& subkey,
                                              const std::wstring& name) const;
    // The REG_SZ text up to its first zero.
    [[nodiscard]] std::optional<std::wstring> text(HKEY hive, const std::wstring& subkey,
                                                   const std::wstring& name) const;
    [[nodiscard]] bool keyExists(HKEY hive, const std::wstring& subkey) const;
    // How many values the key holds; 0 when it cannot be read.
    [[nodiscard]] DWORD valueCount(HKEY hive, const std::wstring& subkey) const;

private:
    [[nodiscard]] std::wstring keyPath(const std::wstring& subkey) const;
    std::wstring path_;
    // A fixed key's content of each hive, waiting meanwhile.
    std::optional<SetAsideKey> userKey_;
    std::optional<SetAsideKey> machineKey_;
};

} // namespace testing_support
