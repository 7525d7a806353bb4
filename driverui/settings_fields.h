// The value list of a settings group bound to the fields of one record: the one place that says
// which registry value fills which field, with its type and default.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

namespace lumo {

struct BoundField {
    const wchar_t* name;
    DWORD kind; // REG_SZ or REG_DWORD
    DWORD defaultNumber;
    DWORD* number;           // numbers
    std::span<wchar_t> text; // texts: the whole array, terminating zero included
    bool encrypted;
};

inline BoundField numberField(const wchar_t* name, DWORD& field, DWORD defaultNumber = 0) {
    return {name, REG_DWORD, defaultNumber, &field, {}, false};
}

template <size_t N>
BoundField textField(const wchar_t* name, wchar_t (&field)[N]) {
    return {name, REG_SZ, 0, nullptr, std::span<wchar_t>(field), false};
}

template <size_t N>
BoundField passwordField(const wchar_t* name, wchar_t (&field)[N]) {
    return {name, REG_SZ, 0, nullptr, std::span<wchar_t>(field), true};
}

struct ApplicationSettings;
struct ConverterSettings;
struct EmfSettings;
struct PdfSettings;

// In the order of the values in the registry (which is not the order of the record's fields).
[[nodiscard]] std::vector<BoundField> fieldsOf(ApplicationSettings& record);
[[nodiscard]] std::vector<BoundField> fieldsOf(ConverterSettings& record);
[[nodiscard]] std::vector<BoundField> fieldsOf(EmfSettings& record);
[[nodiscard]] std::vector<BoundField> fieldsOf(PdfSettings& record);

} // namespace lumo
