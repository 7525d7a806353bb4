// The PDF naming rules: the document's base name, the 14 time digits and the numbered names.
#include <gtest/gtest.h>

#include "engine/pdf_name.h"
#include "platform/text.h"
#include "testing/fake_system.h"

namespace {

struct SameNameCase {
    const char* documentName;
    const char* base;
};

class SameNameRule : public testing::TestWithParam<SameNameCase> {};

TEST_P(SameNameRule, KeepsOnlyTheBaseName) {
    EXPECT_EQ(engine::sameNameBase(GetParam().documentName), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentNames, SameNameRule,
    testing::Values(
        SameNameCase{"Quarterly report.docx", "Quarterly report"}, SameNameCase{"report", "report"},
        SameNameCase{"C:\\Users\\ann\\Documents\\report.final.v2.docx", "report.final.v2"},
        SameNameCase{"archive.tar.gz", "archive.tar"}, SameNameCase{"docs/2024/plan.xlsx", "plan"},
        SameNameCase{"https://example.com/news/page.html", "page"},
        SameNameCase{"\\\\server\\share\\memo.txt", "memo"}, SameNameCase{"None name", "None name"},
        // Nothing of a path survives: parent folders, drives without a backslash, streams.
        SameNameCase{"..\\..\\Windows\\evil.txt", "evil"}, SameNameCase{"../../etc/evil", "evil"},
        SameNameCase{"C:evil.txt", "evil"}, SameNameCase{"report.pdf:hidden.txt", "hidden"},
        SameNameCase{"..", "."}, SameNameCase{"...", ".."},
        // No base name at all: the name of a document without a name.
        SameNameCase{".docx", "None name"}, SameNameCase{"C:\\folder\\", "None name"},
        SameNameCase{"", "None name"},
        // Titles with characters no file name may hold, and device names, still give a file.
        SameNameCase{"Sales | Q3?.xlsx", "Sales _ Q3_"},
        SameNameCase{"<draft> \"final\"*.docx", "_draft_ _final__"},
        SameNameCase{"tab\there.txt", "tab_here"}, SameNameCase{"CON.docx", "_CON"},
        SameNameCase{"con.backup.docx", "_con.backup"}, SameNameCase{"LPT1", "_LPT1"},
        SameNameCase{"nul .txt", "_nul "}, SameNameCase{"COM10.txt", "COM10"},
        SameNameCase{"CONTRACT.docx", "CONTRACT"}));

TEST(SameNameRuleCodePage932, TrailBytesThatLookLikeBackslashesAreNoSeparators) {
    // The second byte of 表 and 予 in code page 932 is 0x5C.
    const std::string table = platform::ansi("表");
    ASSERT_EQ(table[1], '\\');
    EXPECT_EQ(engine::sameNameBase(platform::ansi("表.xlsx"), 932), table);
    EXPECT_EQ(engine::sameNameBase(platform::ansi("C:\\資料\\予定表.xlsx"), 932), platform::ansi("予定表"));
    EXPECT_EQ(engine::sameNameBase(platform::ansi("表\\報告.docx"), 932), platform::ansi("報告"));
}

TEST(SameNameRuleCodePage932, TrailBytesThatLookLikeForbiddenCharactersStay) {
    // The second byte of ｼ (half-width katakana) is none, but of "ポ" it is 0x7C, a vertical bar.
    const std::string po = platform::ansi("ポ");
    ASSERT_EQ(po[1], '|');
    EXPECT_EQ(engine::sameNameBase(platform::ansi("ポスター?.pdf"), 932), platform::ansi("ポスター") + "_");
}

TEST(DateTimeRule, FourteenDigitsOfTheLocalTime) {
    EXPECT_EQ(engine::dateTimeBase(testing_support::makeLocalTime(2024, 9, 13, 4, 39, 2)), "20240913043902");
    EXPECT_EQ(engine::dateTimeBase(testing_support::makeLocalTime(2025, 12, 31, 23, 59, 59)),
              "20251231235959");
    EXPECT_EQ(engine::dateTimeBase(testing_support::makeLocalTime(2026, 1, 1, 0, 0, 0)), "20260101000000");
}

TEST(PdfDestination, PlainAndNumberedNames) {
    EXPECT_EQ(engine::pdfDestination("D:\\PDF", "report"), "D:\\PDF\\report.pdf");
    EXPECT_EQ(engine::numberedPdfDestination("D:\\PDF", "report", 1), "D:\\PDF\\report(1).pdf");
    EXPECT_EQ(engine::numberedPdfDestination("D:\\PDF", "v1.2", 12), "D:\\PDF\\v1.2(12).pdf");
    // An empty folder gives the root of the current drive.
    EXPECT_EQ(engine::pdfDestination("", "report"), "\\report.pdf");
}

TEST(PdfDestination, ALongBaseIsCutSoThatThePathFitsMaxPath) {
    const std::string folder = "D:\\PDF";
    const std::string base(300, 'r');
    const std::string plain = engine::pdfDestination(folder, base);
    EXPECT_EQ(plain.size(), size_t(MAX_PATH - 1));
    EXPECT_EQ(plain, folder + "\\" + base.substr(0, MAX_PATH - 1 - 11) + ".pdf");
    const std::string numbered = engine::numberedPdfDestination(folder, base, 12);
    EXPECT_EQ(numbered.size(), size_t(MAX_PATH - 1));
    EXPECT_EQ(numbered.substr(numbered.size() - 8), "(12).pdf");
    // A base that fits stays whole, and a folder that leaves no room keeps it whole as well.
    EXPECT_EQ(engine::pdfDestination(folder, std::string(248, 'r')).size(), size_t(MAX_PATH - 1));
    const std::string deep(300, 'd');
    EXPECT_EQ(engine::pdfDestination(deep, "report"), deep + "\\report.pdf");
}

TEST(PdfDestination, TheCutNeverSplitsADoubleByteCharacter) {
    std::string base;
    while (base.size() < 300) {
        base += platform::ansi("報");
    }
    const std::string folder = "D:\\PDFs"; // leaves an odd number of bytes for the base
    const std::string destination = engine::pdfDestination(folder, base, 932);
    EXPECT_EQ(destination.size(), size_t(MAX_PATH - 2));
    EXPECT_EQ(destination.substr(folder.size() + 1, 2), platform::ansi("報"));
    EXPECT_EQ(destination.substr(destination.size() - 6, 2), platform::ansi("報"));
}

} // namespace
