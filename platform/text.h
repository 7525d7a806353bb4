// Conversions between UTF-8 sources, the ANSI code pages of the A functions and UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

inline constexpr UINT kJapaneseCodePage = 932;

[[nodiscard]] std::wstring widen(std::string_view text, UINT codePage = CP_ACP);
[[nodiscard]] std::string narrow(std::wstring_view text, UINT codePage = CP_ACP);

// The one place where a text of the sources (UTF-8) becomes the bytes the A functions receive:
// Japanese texts go out in code page 932 whatever the session's code page is, ASCII stays as it is.
[[nodiscard]] std::string ansi(std::string_view utf8);

// Whether the byte starts a double-byte character of the code page.
[[nodiscard]] bool isLeadByte(UINT codePage, char c);

// The longest start of `text` that fits in `limit` bytes without splitting a double-byte character
// of the code page (a lead byte at the very end counts as a character of its own).
[[nodiscard]] std::string cutWholeCharacters(std::string_view text, size_t limit, UINT codePage = CP_ACP);

} // namespace platform
