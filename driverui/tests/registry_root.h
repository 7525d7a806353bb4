// A product key of a test's own under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, removed from both
// hives at the end, with helpers that plant and inspect raw values below it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace driverui_tests {

class RegistryRoot {
public:
    RegistryRoot();
    // A fixed key (the product's own) emptied for the test: what both hives held there is moved
    // aside and put back at the end.
    explicit RegistryRoot(const std::wstring& fixedPath);
    RegistryRoot(const RegistryRoot&) = delete;
    RegistryRoot& operator=(const RegistryRoot&) = delete;
    ~RegistryRoot();

    // "Software\TandoraTests\<unique>": pass it to the settings operations.
    [[nodiscard]] const std::wstring& path() const { return path_; }

    // subkey is below the root ("Converter\PDF"), empty for the root itself.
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

private:
    [[nodiscard]] std::wstring keyPath(const std::wstring& subkey) const;
    std::wstring path_;
    std::wstring saved_; // where a fixed key's content waits meanwhile
};

} // namespace driverui_tests
