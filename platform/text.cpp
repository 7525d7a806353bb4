// Conversions between UTF-8 sources, the ANSI code pages of the A functions and UTF-16.
#include "platform/text.h"

namespace platform {

std::wstring widen(std::string_view text, UINT codePage) {
    // Empty input returns at once, since MultiByteToWideChar fails on a zero length instead of
    // giving an empty result.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // Two calls: this one passes no buffer and only measures; a failure gives 0 and so an empty
    // string, not an error.
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(codePage, 0, text.data(), size, result.data(), length);
    }
    return result;
}

std::string narrow(std::wstring_view text, UINT codePage) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        ::WideCharToMultiByte(codePage, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    }
    return result;
}

std::string ansi(std::string_view utf8) {
    // A byte of 0x80 or more only occurs inside a multi-byte UTF-8 sequence; such text goes
    // through UTF-16 into code page 932, while pure ASCII is copied as it is.
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return narrow(widen(utf8, CP_UTF8), kJapaneseCodePage);
        }
    }
    return std::string(utf8);
}

bool isLeadByte(UINT codePage, char c) {
    return ::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(c)) != FALSE;
}

std::string cutWholeCharacters(std::string_view text, size_t limit, UINT codePage) {
    size_t end = 0;
    while (end < text.size()) {
        // For example, "a" plus two kana (5 bytes) with limit 2: "a" fits, then the kana at 1 is 2
        // wide and 1 + 2 > 2, so the cut keeps only "a".
        const size_t width = isLeadByte(codePage, text[end]) && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit) {
            break;
        }
        end += width;
    }
    return std::string(text.substr(0, end));
}

} // namespace platform
