// The help files the build puts beside the settings window: A4 pages whose fonts travel with the file,
// the window's own captions in each language, and a generator that refuses a source it cannot set.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "testing/installation.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace {

using testing_support::shellQuote;
using testing_support::unixPath;

// Builds the Unix-style path of a help file in the built programs folder, so the Unix tools
// started through runUnix can open it.
std::string builtHelp(const std::string& name) {
    return unixPath(testing_support::builtProgramsFolder() + "\\" + name);
}

// Removes every whitespace character, line breaks included. The lambda takes unsigned char, so
// std::isspace never receives a negative value for the bytes of UTF-8 Japanese text.
std::string withoutBlanks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

// One help file to check: its file name, the font family its body must be set in, and the phrases
// its extracted text must contain.
struct HelpFile {
    const char* name;
    const char* font; // the body font, embedded
    // Each phrase is compared with its whitespace removed, so the spacing inside a phrase does not
    // have to match the page.
    std::vector<std::string> phrases;
};

// Built once, on first call, as a function-local static that both tests read. The English list
// also carries some Japanese captions, plus one phrase the Japanese list lacks.
const std::vector<HelpFile>& helpFiles() {
    static const std::vector<HelpFile> files{
        {"Help.pdf",
         "IPAPGothic",
         {"タンドラ３(設定ウインドウ)",
          "確認モード",
          "印刷ジョブ",
          "印刷グループ:",
          "保存/削除",
          "PDF ファイルを作成 :",
          "[元ファイル] (連番).pdf",
          "日付[yyyymmddmmss].pdf",
          "ログファイルを作成する",
          "Tandora の規定の用紙サイズ",
          "プロパティ",
          "メモ",
          "Formalto.exe",
          "Corvallo",
          "Quillet.exe",
          "%APPDATA%\\Tandora",
          "Tnd3UI.exe",
          "/m",
          "はがき",
          "A3ﾉﾋﾞ",
          "Pages per Sheet",
          "Document security preferences",
          "Tandora EMF"}},
        {"HelpEn.pdf",
         "DejaVuSans",
         {"Tandora 3(Setting Window)",
          "Interactive",
          "Print Job(s)",
          "Print Group:",
          "保存/削除",
          "Create PDF file:",
          "[Document name] (number).pdf",
          "Date[yyyymmddmmss].pdf",
          "Create log file",
          "Tandora default paper size",
          "Properties",
          "Notes",
          "Formalto.exe",
          "Corvallo",
          "Quillet.exe",
          "%APPDATA%\\Tandora",
          "Tnd3UI.exe",
          "/m",
          "はがき",
          "A3ﾉﾋﾞ",
          "Can not disable all printers",
          "Pages per Sheet",
          "Document security preferences",
          "Tandora EMF"}},
    };
    return files;
}

class HelpFiles : public ::testing::Test {
protected:
    // Fails every test at once when no build tree is known; the message names the wrapper script
    // to run the tests through.
    void SetUp() override {
        ASSERT_FALSE(testing_support::buildTree().empty()) << "run through scripts/wine-run";
    }
};

TEST_F(HelpFiles, AreA4DocumentsThatCarryEveryFontTheyUse) {
    for (const HelpFile& help : helpFiles()) {
        std::string info;
        // Each file must open in pdfinfo, which exits with 0. Its page size line must carry the
        // "(A4)" label that pdfinfo adds when the size matches A4.
        ASSERT_EQ(testing_support::runUnix("pdfinfo " + shellQuote(builtHelp(help.name)), &info), 0)
            << help.name;
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        const size_t pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        // "Pages:" is 6 characters long, so the substring starts just after the label and stoi
        // skips the padding. For example, "Pages:          4" gives 4, which passes the minimum of
        // 3.
        EXPECT_GE(std::stoi(info.substr(pages + 6)), 3) << help.name;

        std::string fonts;
        ASSERT_EQ(testing_support::runUnix("pdffonts " + shellQuote(builtHelp(help.name)), &fonts), 0);
        std::istringstream lines(fonts);
        std::string line;
        int listed = 0;
        bool bodyFont = false;
        for (int number = 0; std::getline(lines, line); ++number) {
            if (number < 2 || line.empty()) {
                continue; // the two heading lines
            }
            // name type encoding emb sub uni object-id generation: "emb" is fifth from the end.
            std::vector<std::string> columns;
            std::istringstream words(line);
            for (std::string word; words >> word;) {
                columns.push_back(word);
            }
            // Columns are counted from the end because the type column can span two words, such as
            // "CID TrueType". At least 6 words means a name plus the five trailing columns.
            ASSERT_GE(columns.size(), 6u) << line;
            EXPECT_EQ(columns[columns.size() - 5], "yes") << help.name << ": not embedded: " << line;
            // Embedded subsets carry a tag and a plus sign, so "ABCDEF+DejaVuSans" counts as the
            // body font "DejaVuSans". A font embedded whole, without the tag, would not count.
            bodyFont = bodyFont || columns.front().ends_with(std::string("+") + help.font);
            ++listed;
        }
        // Guards against an empty font table, where the per-line embedding check would pass
        // without testing anything.
        EXPECT_GT(listed, 0) << fonts;
        EXPECT_TRUE(bodyFont) << help.name << " is not set in " << help.font << ":\n" << fonts;
    }
}

// pdftotext finds text only through the fonts' character maps, so each phrase found here is also one
// the reader can search for; line breaks and blanks do not count.
TEST_F(HelpFiles, NameTheSettingsWindowsControlsWithTheirCaptions) {
    for (const HelpFile& help : helpFiles()) {
        std::string text;
        // The trailing "-" makes pdftotext write UTF-8 text to standard output, which runUnix
        // captures into text.
        ASSERT_EQ(testing_support::runUnix("pdftotext -enc UTF-8 " + shellQuote(builtHelp(help.name)) + " -",
                                           &text),
                  0);
        const std::string found = withoutBlanks(text);
        for (const std::string& phrase : help.phrases) {
            EXPECT_NE(found.find(withoutBlanks(phrase)), std::string::npos)
                << help.name << " lacks: " << phrase;
        }
    }
}

// A source the generator cannot set stops the build with the reason, and the help file of the last
// good build stays as it was instead of giving way to an unreadable one.
TEST_F(HelpFiles, GeneratorRefusesASourceItCannotSetAndKeepsTheOldFile) {
    // Each case pairs a markdown source with a fragment the error message must contain. The four
    // sources lack a title, have a short table row, use a character no font has a glyph for, and
    // hold bytes that do not decode as UTF-8.
    struct Case {
        const char* source;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"A guide without a title line.\n", "must begin with its title"},
        {"# Guide\n\n| a | b |\n|---|---|\n| only one cell |\n", "line 5: 1 cells where the table has 2"},
        {"# Guide\n\nThai: \xE0\xB8\x81\n", "no glyph in the fonts for U+0E01"},
        {"# Guide\n\nNot UTF-8: \xFF\xFE\n", "codec can't decode"},
    };
    testing_support::TempFolder folder;
    const std::string output = folder / "Help.pdf";
    for (const Case& row : cases) {
        // Both files are rewritten before every case, so each case starts from the same sentinel
        // output and cannot see what an earlier case left.
        testing_support::writeFile(folder / "source.md", row.source);
        testing_support::writeFile(output, "the last good help file");
        // The TND_ macros are string literals joined by the compiler with their neighbours. The
        // generator gets the fixed English font set, then the source and output as Unix paths.
        const std::string command =
            std::string(TND_HELP_PYTHON) + " " + shellQuote(TND_SOURCE_DIR "/docs/help/make_help_pdf.py") +
            " --lang en" + " --latin " TND_FONT_LATIN_DIR "/DejaVuSans.ttf" +
            " --latin-bold " TND_FONT_LATIN_DIR "/DejaVuSans-Bold.ttf" +
            " --latin-mono " TND_FONT_LATIN_DIR "/DejaVuSansMono.ttf" +
            " --japanese " TND_FONT_JAPANESE_DIR "/ipagp.ttf" +
            " --japanese-mono " TND_FONT_JAPANESE_DIR "/ipag.ttf " +
            shellQuote(unixPath(folder / "source.md")) + " " + shellQuote(unixPath(output));
        std::string message;
        // The exit code must be exactly 1; a crash or any other code fails the case.
        EXPECT_EQ(testing_support::runUnix(command, &message), 1) << row.reason;
        EXPECT_NE(message.find(row.reason), std::string::npos) << message;
        // The sentinel text must survive, proving that the failed run did not overwrite or
        // truncate the old help file.
        EXPECT_TRUE(testing_support::readFile(output) == "the last good help file") << row.reason;
        // The folder must hold exactly these two entries, so the generator leaves no temporary or
        // partial file beside the output.
        EXPECT_EQ(testing_support::folderEntries(folder.path()),
                  (std::vector<std::string>{"Help.pdf", "source.md"}))
            << row.reason;
    }
}

} // namespace
