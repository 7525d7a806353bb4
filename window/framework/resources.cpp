// This program's resources in the window's language, whatever language the thread would pick.
#include "window/framework/resources.h"

namespace framework {

namespace {

// The resource data of that language, falling back to whatever language the module has.
const void* findResource(HINSTANCE module, LPCWSTR type, LPCWSTR name, LANGID language, DWORD* size) {
    HRSRC resource = ::FindResourceExW(module, type, name, language);
    if (resource == nullptr) {
        resource = ::FindResourceW(module, name, type);
    }
    if (resource == nullptr) {
        return nullptr;
    }
    HGLOBAL loaded = ::LoadResource(module, resource);
    if (loaded == nullptr) {
        return nullptr;
    }
    if (size != nullptr) {
        *size = ::SizeofResource(module, resource);
    }
    return ::LockResource(loaded);
}

} // namespace

LANGID resourceLanguage(platform::Language language) {
    return language == platform::Language::Japanese ? MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)
                                                    : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

const DLGTEMPLATE* findDialogTemplate(HINSTANCE module, UINT id, LANGID language) {
    return static_cast<const DLGTEMPLATE*>(
        findResource(module, reinterpret_cast<LPCWSTR>(RT_DIALOG), MAKEINTRESOURCEW(id), language, nullptr));
}

UINT templateMenuId(const DLGTEMPLATE* dialogTemplate) {
    if (dialogTemplate == nullptr) {
        return 0;
    }
    const auto* words = reinterpret_cast<const WORD*>(dialogTemplate);
    // DLGTEMPLATEEX: version 1, signature 0xFFFF, help id, extended style, style, item count and the
    // four coordinates (13 words); DLGTEMPLATE: style, extended style, item count, coordinates (9 words).
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    const WORD* menu = words + (extended ? 13 : 9);
    return menu[0] == 0xFFFF ? menu[1] : 0;
}

HMENU loadMenu(HINSTANCE module, UINT id, LANGID language) {
    const void* data =
        findResource(module, reinterpret_cast<LPCWSTR>(RT_MENU), MAKEINTRESOURCEW(id), language, nullptr);
    return data != nullptr ? ::LoadMenuIndirectW(data) : nullptr;
}

std::wstring loadString(HINSTANCE module, UINT id, LANGID language) {
    // Strings are kept in blocks of sixteen, each a length followed by that many characters.
    DWORD size = 0;
    const auto* block = static_cast<const WCHAR*>(findResource(
        module, reinterpret_cast<LPCWSTR>(RT_STRING), MAKEINTRESOURCEW((id >> 4) + 1), language, &size));
    if (block == nullptr) {
        return {};
    }
    const WCHAR* end = block + size / sizeof(WCHAR);
    const WCHAR* entry = block;
    for (UINT index = 0; index < (id & 15); ++index) {
        if (entry >= end) {
            return {};
        }
        entry += 1 + *entry;
    }
    if (entry >= end || entry + 1 + *entry > end) {
        return {};
    }
    return std::wstring(entry + 1, *entry);
}

} // namespace framework
