// Load and save of the driver's six settings groups: one generic walk over a group's value list,
// plus what single groups add (expanded paths, decrypted passwords).
#include "driverui/driver_settings.h"

#include <algorithm>
#include <cwchar>
#include <exception>
#include <span>
#include <string_view>
#include <vector>

#include "driverui/password_protection.h"
#include "driverui/registry_values.h"
#include "driverui/security_id.h"
#include "driverui/settings_fields.h"

namespace lumo {
namespace {

// Where a group lives: its subkey below the root key, and the INI section whose entries override
// its values.
struct Group {
    const wchar_t* subkey;
    const wchar_t* iniSection;
};

// Indexed by the hook kind, so the order must stay Preprocessor 0, Preconverter 1, Postconverter
// 2.
constexpr Group kApplicationGroups[] = {
    {L"Application\\Preprocessor", L"OnPREPROCESSOR"},
    {L"Application\\Preconverter", L"OnPRECONVERTER"},
    {L"Application\\Postconverter", L"OnPOSTCONVERTER"},
};
constexpr Group kConverterGroup = {L"Converter", L"OnConverter"};
constexpr Group kEmfGroup = {L"Converter\\EMF", L"OnEMF"};
constexpr Group kPdfGroup = {L"Converter\\PDF", L"OnPDF"};

// Cut to the field's size less its terminating zero.
void copyText(std::span<wchar_t> field, std::wstring_view text) {
    // Example: 300 characters into a 256-character field keep 255 and the zero.
    const size_t length = std::min(text.size(), field.size() - 1);
    std::copy_n(text.data(), length, field.data());
    field[length] = L'\0';
}

std::wstring textOf(std::span<const wchar_t> field) {
    // wcsnlen is bounded by the field's size, so a field without a zero yields its whole contents.
    return std::wstring(field.data(), ::wcsnlen(field.data(), field.size()));
}

std::wstring keyPathOf(const std::wstring& rootKeyPath, const Group& group) {
    // Example: the product key with the EMF group gives Software\Ombrix\Tandora\Converter\EMF.
    return rootKeyPath + L"\\" + group.subkey;
}

// Every std::exception caught by a load or save is reported as lack of memory.
bool outOfMemory() {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
}

template <typename Record>
bool loadGroup(const Group& group, Record& record, DWORD hives, const std::wstring& rootKeyPath,
               DWORD session, const std::wstring& iniPath) {
    // Cleared first, so that after any later failure the record holds zeros and empty texts.
    record = Record{};
    try {
        const std::wstring keyPath = keyPathOf(rootKeyPath, group);
        // The bound fields point into record, and values is built parallel to them, so values[i]
        // belongs to fields[i] through the read and the overrides.
        const std::vector<BoundField> fields = fieldsOf(record);
        std::vector<RegistryValue> values;
        values.reserve(fields.size());
        for (const BoundField& field : fields) {
            values.push_back({keyPath, field.name, field.kind, field.defaultNumber, {}});
        }
        if (!readRegistryValues(values, hives, session)) {
            return false;
        }
        applyIniOverrides(group.iniSection, values, iniPath);
        for (size_t i = 0; i < fields.size(); ++i) {
            // Any kind other than REG_DWORD is taken as text. Encrypted texts are decrypted after
            // the INI overrides, so an override of such a value passes through decryptText too.
            if (fields[i].kind == REG_DWORD) {
                *fields[i].number = values[i].number;
            } else {
                copyText(fields[i].text, fields[i].encrypted ? decryptText(values[i].text) : values[i].text);
            }
        }
        return true;
    } catch (const std::exception&) {
        // Cleared again because the copy loop may have filled part of the record before throwing.
        record = Record{};
        return outOfMemory();
    }
}

template <typename Record>
bool saveGroup(const Group& group, const Record& record, DWORD hives, const std::wstring& rootKeyPath) {
    try {
        const std::wstring keyPath = keyPathOf(rootKeyPath, group);
        Record source = record; // the fields bind to a record they may point into
        std::vector<RegistryValue> values;
        for (const BoundField& field : fieldsOf(source)) {
            if (field.kind == REG_DWORD) {
                values.push_back({keyPath, field.name, REG_DWORD, *field.number, {}});
            } else {
                const std::wstring text = textOf(field.text);
                // Texts are stored as REG_SZ whatever their bound kind, encrypted ones as
                // encryptText's result.
                values.push_back(
                    {keyPath, field.name, REG_SZ, 0, field.encrypted ? encryptText(text) : text});
            }
        }
        // Values are built before any write, so a throw writes nothing. Each value goes to the
        // current user, then the local machine, and the first failed write stops with earlier
        // values kept. kUsersHive is never written, and an empty hive set writes nothing and
        // succeeds.
        for (const RegistryValue& value : values) {
            if ((hives & kCurrentUser) != 0 && !writeRegistryValue(value, HKEY_CURRENT_USER)) {
                return false;
            }
            if ((hives & kLocalMachine) != 0 && !writeRegistryValue(value, HKEY_LOCAL_MACHINE)) {
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        return outOfMemory();
    }
}

// The stored path with the session user's environment references expanded; empty stays empty.
void expandInto(std::span<wchar_t> expanded, std::span<const wchar_t> stored, DWORD session) {
    const std::wstring path = textOf(stored);
    // Expansion runs only for a nonempty path; its result is cut to the expanded field.
    copyText(expanded, path.empty() ? std::wstring() : lumo_internal::expandEnvironment(path, session));
}

bool invalidKind() {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

} // namespace

bool loadApplicationSettings(DWORD kind, ApplicationSettings& record, DWORD hives,
                             const std::wstring& rootKeyPath, DWORD session, const std::wstring& iniPath) {
    // Checked before indexing the group table. kind is unsigned, so only values above 2 fail, and
    // the record is cleared as after any failed load.
    if (kind > kPostconverter) {
        record = ApplicationSettings{};
        return invalidKind();
    }
    if (!loadGroup(kApplicationGroups[kind], record, hives, rootKeyPath, session, iniPath)) {
        return false;
    }
    // Expanded after the INI overrides, so an overriding path is expanded too. A failed load skips
    // this step and leaves the expanded field empty.
    expandInto(record.expandedExecutableFile, record.executableFile, session);
    return true;
}

bool saveApplicationSettings(DWORD kind, const ApplicationSettings& record, DWORD hives,
                             const std::wstring& rootKeyPath) {
    if (kind > kPostconverter) {
        // The record is const here, so an invalid kind only sets the last error.
        return invalidKind();
    }
    return saveGroup(kApplicationGroups[kind], record, hives, rootKeyPath);
}

bool loadConverterSettings(ConverterSettings& record, DWORD hives, const std::wstring& rootKeyPath,
                           DWORD session, const std::wstring& iniPath) {
    if (!loadGroup(kConverterGroup, record, hives, rootKeyPath, session, iniPath)) {
        return false;
    }
    // The output directory gets the same expansion as a hook's executable.
    expandInto(record.expandedOutputDirectory, record.outputDirectory, session);
    return true;
}

bool saveConverterSettings(const ConverterSettings& record, DWORD hives, const std::wstring& rootKeyPath) {
    return saveGroup(kConverterGroup, record, hives, rootKeyPath);
}

bool loadEmfSettings(EmfSettings& record, DWORD hives, const std::wstring& rootKeyPath,
                     const std::wstring& iniPath) {
    // The EMF and PDF loads fix the session to kCurrentSession, the calling process's user, and
    // expand no paths.
    return loadGroup(kEmfGroup, record, hives, rootKeyPath, kCurrentSession, iniPath);
}

bool saveEmfSettings(const EmfSettings& record, DWORD hives, const std::wstring& rootKeyPath) {
    return saveGroup(kEmfGroup, record, hives, rootKeyPath);
}

bool loadPdfSettings(PdfSettings& record, DWORD hives, const std::wstring& rootKeyPath,
                     const std::wstring& iniPath) {
    return loadGroup(kPdfGroup, record, hives, rootKeyPath, kCurrentSession, iniPath);
}

bool savePdfSettings(const PdfSettings& record, DWORD hives, const std::wstring& rootKeyPath) {
    return saveGroup(kPdfGroup, record, hives, rootKeyPath);
}

} // namespace lumo
