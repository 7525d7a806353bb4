// The job manifest from the CUPS backend: a sound one with every key, and each fault refused with the
// line and the reason.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "drivercore/jobwriter/manifest.h"
#include "platform/text.h"

namespace {

using drivercore::ManifestPage;

const std::string kHead = "tandora-job 1\n";
const std::string kKeys =
    "title=請求書 2026\ncopies=3\npaper-code=9\npaper-name=A4\npaper-width=2100\npaper-length=2970\n"
    "pdf=Z:\\var\\spool\\tandora\\job 7\\job.pdf\n";
// A page line is kind, width, height in hundredths of a point, then the file; the file keeps its
// space ("job 7"), so it is everything after the third field, not one more word.
const std::string kPages = "page=vector 59528 84189 Z:\\work\\job 7\\p1.emf\n"
                           "page=raster 84189 59528 Z:\\work\\job 7\\p2.bmp\n";

TEST(Manifest, ASoundManifestGivesEveryValue) {
    std::string error;
    // An empty result means the manifest was refused, with the reason left in `error`, which the
    // assertion prints.
    const auto manifest = drivercore::parseManifest(kHead + kKeys + kPages, error);
    ASSERT_TRUE(manifest) << error;
    // The title bytes are UTF-8, so the expected text is widened from UTF-8, not from the ANSI
    // code page.
    EXPECT_EQ(manifest->title, platform::widen("請求書 2026", CP_UTF8));
    EXPECT_EQ(manifest->copies, 3);
    // paper-code 9 is read as the Windows paper constant it equals.
    EXPECT_EQ(manifest->paper.code, DMPAPER_A4);
    EXPECT_EQ(manifest->paper.formName, "A4");
    EXPECT_EQ(manifest->paper.width, 2100);
    EXPECT_EQ(manifest->paper.length, 2970);
    EXPECT_EQ(manifest->pdf, L"Z:\\var\\spool\\tandora\\job 7\\job.pdf");
    ASSERT_EQ(manifest->pages.size(), 2u);
    EXPECT_EQ(manifest->pages[0].kind, ManifestPage::Kind::Vector);
    EXPECT_EQ(manifest->pages[0].widthPt100, 59528);
    EXPECT_EQ(manifest->pages[0].heightPt100, 84189);
    EXPECT_EQ(manifest->pages[0].file, L"Z:\\work\\job 7\\p1.emf");
    EXPECT_EQ(manifest->pages[1].kind, ManifestPage::Kind::Raster);
    EXPECT_EQ(manifest->pages[1].widthPt100, 84189);
    EXPECT_EQ(manifest->pages[1].file, L"Z:\\work\\job 7\\p2.bmp");
}

TEST(Manifest, AnEmptyTitleAUserSizeAndAValueWithEqualsSignsAreTaken) {
    std::string error;
    // An empty title value is accepted, a value is split at its first "=" only, and the text ends
    // without a line end after the page.
    const auto manifest = drivercore::parseManifest(
        kHead + "title=\ncopies=1\npaper-code=256\npaper-name=User-defined\npaper-width=1000\n"
                "paper-length=1000\npdf=Z:\\a=b.pdf\npage=vector 100 100 Z:\\p=1.emf",
        error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->title, L"");
    // 256 equals DMPAPER_USER, which passes the 1 to 32767 range of paper-code.
    EXPECT_EQ(manifest->paper.code, DMPAPER_USER);
    EXPECT_EQ(manifest->paper.formName, "User-defined");
    EXPECT_EQ(manifest->pdf, L"Z:\\a=b.pdf");
    EXPECT_EQ(manifest->pages.at(0).file, L"Z:\\p=1.emf") << "the last line needs no line end";
}

// One line of the sound manifest replaced (or removed, with an empty replacement).
std::string withLine(const std::string& key, const std::string& line) {
    std::string text = kKeys;
    // Every key of kKeys appears once, so this finds its line; a key absent from kKeys would make
    // `start` npos.
    const size_t start = text.find(key + "=");
    text.replace(start, text.find('\n', start) + 1 - start, line.empty() ? "" : line + "\n");
    return kHead + text + kPages;
}

// A missing key or page is reported without a line number, as it is known only at the end; a bad
// value names its line. A paper-width longer than paper-length is refused without a line too.
TEST(Manifest, EachFaultIsRefusedWithItsLineAndReason) {
    struct Case {
        const char* label;
        std::string text;
        // The whole expected message, compared exactly, not as a prefix.
        std::string error;
    };
    const std::vector<Case> cases = {
        {"empty", "", "it is empty"},
        {"blank first line", "\n" + kKeys + kPages, "the first line is \"\", not \"tandora-job 1\""},
        {"other version", "tandora-job 2\n" + kKeys + kPages,
         "the first line is \"tandora-job 2\", not \"tandora-job 1\""},
        {"no title", withLine("title", ""), "it has no title"},
        {"no copies", withLine("copies", ""), "it has no copies"},
        {"no paper code", withLine("paper-code", ""), "it has no paper-code"},
        {"no paper name", withLine("paper-name", ""), "it has no paper-name"},
        {"no paper width", withLine("paper-width", ""), "it has no paper-width"},
        {"no paper length", withLine("paper-length", ""), "it has no paper-length"},
        {"no pdf", withLine("pdf", ""), "it has no pdf"},
        {"zero pages", kHead + kKeys, "it names no page"},
        {"zero copies", withLine("copies", "copies=0"),
         "line 3: copies must be a whole number from 1 to 9999, not \"0\""},
        {"too many copies", withLine("copies", "copies=10000"),
         "line 3: copies must be a whole number from 1 to 9999, not \"10000\""},
        {"copies in words", withLine("copies", "copies=two"),
         "line 3: copies must be a whole number from 1 to 9999, not \"two\""},
        {"negative paper code", withLine("paper-code", "paper-code=-9"),
         "line 4: paper-code must be a whole number from 1 to 32767, not \"-9\""},
        {"empty paper name", withLine("paper-name", "paper-name="), "line 5: paper-name is empty"},
        {"paper of five metres", withLine("paper-length", "paper-length=50000"),
         "line 7: paper-length must be a whole number from 1 to 32767, not \"50000\""},
        {"no paper width value", withLine("paper-width", "paper-width="),
         "line 6: paper-width must be a whole number from 1 to 32767, not \"\""},
        {"edges swapped", withLine("paper-width", "paper-width=2971"),
         "paper-width is the short edge, but 2971 is longer than paper-length 2970"},
        {"empty pdf", withLine("pdf", "pdf="), "line 8: pdf is empty"},
        {"twice", withLine("copies", "copies=1\ncopies=2"), "line 4: copies is given twice"},
        {"unknown key", withLine("copies", "copies=1\ncolour=1"), "line 4: unknown key \"colour\""},
        {"no equals sign", withLine("copies", "copies=1\nnonsense"), "line 4 has no \"=\": \"nonsense\""},
        {"page kind", kHead + kKeys + "page=bitmap 100 100 Z:\\p.bmp\n",
         "line 9: a page is vector or raster, not \"bitmap\""},
        {"page without file", kHead + kKeys + "page=vector 100 100\n",
         "line 9: a page is \"vector|raster WIDTH HEIGHT FILE\", not \"vector 100 100\""},
        {"page of no width", kHead + kKeys + "page=vector 0 100 Z:\\p.emf\n",
         "line 9: the page width must be a whole number from 1 to 28346400, not \"0\""},
        {"page of a kilometre", kHead + kKeys + "page=vector 100 283464001 Z:\\p.emf\n",
         "line 9: the page height must be a whole number from 1 to 28346400, not \"283464001\""},
        {"page with an empty file", kHead + kKeys + "page=vector 100 100 \n", "line 9: a page names no file"},
    };
    // Each case gets a fresh empty `error`, so a message left from an earlier case cannot make a
    // later one pass; every case must both be refused and give exactly its message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(drivercore::parseManifest(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
