// Texts reach the A functions as code page 932 bytes, and the language follows the runtime's locale.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "platform/language.h"
#include "platform/text.h"
#include "platform/win32/win32_platform.h"

namespace {

TEST(AnsiText, JapaneseGoesOutInCodePage932AndAsciiStays) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Tandora.exe", "Tandora.exe"},
        {"タンドラ ３", "\x83\x5e\x83\x93\x83\x68\x83\x89\x20\x82\x52"},
        {"A3ﾉﾋﾞ", "A3\xc9\xcb\xde"},
        {"はがき ", "\x82\xcd\x82\xaa\x82\xab\x20"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ansi(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(AnsiText, WidenAndNarrowRoundTrip) {
    const std::string bytes = platform::ansi("印刷ジョブ %d");
    EXPECT_EQ(platform::narrow(platform::widen(bytes, 932), 932), bytes);
    EXPECT_EQ(platform::widen("abc"), L"abc");
}

TEST(AnsiText, CutsKeepDoubleByteCharactersWhole) {
    struct Case {
        std::string text;
        size_t limit;
        UINT codePage;
        std::string cut;
    };
    const std::string hyou = platform::ansi("表"); // its second byte is a backslash
    const std::string kana = platform::ansi("メモ");
    const std::string aKana = std::string("a").append(kana);
    const std::string abLead = std::string("ab").append(kana, 0, 1);
    const Case cases[] = {
        {aKana, 2, 932, "a"},
        {aKana, 3, 932, aKana.substr(0, 3)},
        {kana, 4, 932, kana},
        {kana, 10, 932, kana},
        {hyou + "x", 1, 932, ""},
        {hyou + "x", 2, 932, hyou},
        {"abc", 0, 932, ""},
        // A lead byte at the very end is a character of its own.
        {abLead, 3, 932, abLead},
        // Single-byte code page: every byte is a character.
        {aKana, 2, 1252, aKana.substr(0, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::cutWholeCharacters(c.text, c.limit, c.codePage), c.cut)
            << c.text.size() << " bytes to " << c.limit << " in " << c.codePage;
    }
}

TEST(Language, PickChoosesByFlag) {
    const platform::Bilingual text{"印刷", "Print"};
    EXPECT_EQ(platform::pick(text, platform::Language::English), "Print");
    EXPECT_EQ(platform::pick(text, platform::Language::Japanese), "\x88\xf3\x8d\xfc");
}

// The test runs twice: once in an English session and once with LANG=ja_JP.UTF-8 (TND_EXPECT_JAPANESE=1).
TEST(Language, FollowsTheRuntimeLocaleName) {
    platform::win32::Win32System system;
    const char* expectJapanese = std::getenv("TND_EXPECT_JAPANESE");
    const bool japanese = expectJapanese != nullptr && std::string(expectJapanese) == "1";
    EXPECT_EQ(platform::chooseLanguage(system),
              japanese ? platform::Language::Japanese : platform::Language::English)
        << system.setlocale(LC_ALL, nullptr);
    if (japanese) {
        EXPECT_EQ(system.setlocale(LC_ALL, nullptr), "Japanese_Japan.932");
        EXPECT_EQ(GetACP(), 932u);
    }
}

} // namespace
