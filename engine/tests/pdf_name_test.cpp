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
        SameNameCase{"", "None name"}));

TEST(SameNameRuleCodePage932, TrailBytesThatLookLikeBackslashesAreNoSeparators) {
    // The second byte of 表 and 予 in code page 932 is 0x5C.
    const std::string table = platform::ansi("表");
    ASSERT_EQ(table[1], '\\');
    EXPECT_EQ(engine::sameNameBase(platform::ansi("表.xlsx"), 932), table);
    EXPECT_EQ(engine::sameNameBase(platform::ansi("C:\\資料\\予定表.xlsx"), 932), platform::ansi("予定表"));
    EXPECT_EQ(engine::sameNameBase(platform::ansi("表\\報告.docx"), 932), platform::ansi("報告"));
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

} // namespace
