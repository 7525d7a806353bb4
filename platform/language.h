// The message language of a program, chosen once at its start, and bilingual texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace platform {

enum class Language { Japanese, English };

// The runtime library's name of the Japanese user default; any other name means English.
inline constexpr std::string_view kJapaneseLocaleName = "Japanese_Japan.932";

// setlocale(LC_ALL, "") then the name read back with setlocale(LC_ALL, nullptr).
[[nodiscard]] Language chooseLanguage(System& system);

// A message in both languages, as UTF-8 in the sources.
struct Bilingual {
    std::string_view japanese;
    std::string_view english;
};

// The bytes to pass to the A functions for the text in the given language.
[[nodiscard]] std::string pick(const Bilingual& text, Language language);

} // namespace platform
