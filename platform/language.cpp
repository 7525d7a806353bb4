// The message language of a program, chosen once at its start, and bilingual texts.
#include "platform/language.h"

#include <clocale>

#include "platform/text.h"

namespace platform {

Language chooseLanguage(System& system) {
    system.setlocale(LC_ALL, "");
    const std::string name = system.setlocale(LC_ALL, nullptr);
    return name == kJapaneseLocaleName ? Language::Japanese : Language::English;
}

std::string pick(const Bilingual& text, Language language) {
    return ansi(language == Language::Japanese ? text.japanese : text.english);
}

} // namespace platform
