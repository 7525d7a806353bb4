// The job description file's path from the engine's command line.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "engine/command_line.h"
#include "platform/text.h"
#include "testing/fake_shell.h"

namespace {

std::optional<std::string> argumentOf(const std::wstring& commandLine) {
    testing_support::FakeShell shell;
    shell.commandLine = commandLine;
    return engine::jobFileArgument(shell);
}

TEST(CommandLine, ExactlyOneArgumentIsTheJobFile) {
    const std::wstring program = L"\"C:\\Program Files\\Tandora\\Tandora.exe\"";
    const std::string longest = "C:\\" + std::string(256, 'j'); // 259 bytes: fits the 260-byte buffer
    const struct {
        std::wstring commandLine;
        std::optional<std::string> path;
    } cases[] = {
        {program + L" C:\\Output\\job1.ini", "C:\\Output\\job1.ini"},
        {program + L" \"C:\\Program Files\\Tandora\\Output\\job 1.ini\"",
         "C:\\Program Files\\Tandora\\Output\\job 1.ini"},
        {program, std::nullopt},
        {program + L" C:\\Program Files\\Tandora\\Output\\job1.ini", std::nullopt}, // unquoted blank
        {program + L" a.ini b.ini", std::nullopt},
        {program + L" " + platform::widen(longest), longest},
        {program + L" " + platform::widen(longest + "x"), std::nullopt}, // would be cut to another file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(argumentOf(c.commandLine), c.path) << platform::narrow(c.commandLine);
    }
}

// The conversion follows the runtime library's locale as the run set it from the user's default.
TEST(CommandLineLocale, ArgumentIsConvertedToTheSessionsCodePage) {
    std::setlocale(LC_ALL, "");
    const bool japanese = std::getenv("TND_EXPECT_JAPANESE") != nullptr;
    const std::wstring program = L"Tandora.exe ";
    const auto path = argumentOf(program + L"C:\\\u65e5\u672c\\job.ini"); // 日本
    const auto latin = argumentOf(program + L"C:\\caf\u00e9\\job.ini");   // café
    if (japanese) {
        EXPECT_EQ(path, "C:\\" + platform::ansi("日本") + "\\job.ini");
        EXPECT_EQ(latin, std::nullopt); // no code page 932 form
    } else {
        EXPECT_EQ(path, std::nullopt); // no code page 1252 form: it would name another file
        EXPECT_EQ(latin, std::string("C:\\caf\xe9\\job.ini"));
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
