// The files the submitter draws: EMF pages (frame and text) and the PDF (checked by pdfinfo and
// pdftotext).
#include <gtest/gtest.h>

#include <windows.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/text.h"
#include "testing/fake_system.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"
#include "tools/submitter/emf_page.h"
#include "tools/submitter/pdf_writer.h"

namespace {

using testing_support::TempFolder;

// Writes the submitter's sample document as EMF pages and as a PDF, then reads them back: the EMF
// pages through GDI enumeration, the PDF through pdfinfo and pdftotext run as Unix commands.
// readEmf takes the header's frame and passes an EmfContent through LPARAM to collectText, which
// gathers the text of every ExtTextOutW record. writePdf fixes the document time with
// makeLocalTime, writes the bytes into a TempFolder, and returns the path in Unix form for the
// tools. pdfLiteral is also checked on its own for how it escapes parentheses, backslashes and
// characters outside ASCII.
const submitter::Paper& a4() {
    static const submitter::Paper paper = *submitter::findPaper("A4");
    return paper;
}

// The frame starts zeroed, so a metafile that cannot be opened gives an empty frame and no texts.
struct EmfContent {
    RECTL frame{};
    std::vector<std::wstring> texts;
};

// offString counts from the start of the record, so the characters are found from the record's
// base; nChars is a count of characters, not bytes.
int CALLBACK collectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM context) {
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* characters =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        reinterpret_cast<EmfContent*>(context)->texts.emplace_back(characters, text->emrtext.nChars);
    }
    // A nonzero return keeps the enumeration going through every record.
    return 1;
}

// A file that cannot be opened gives an empty EmfContent; the test's ASSERT on texts then catches
// it.
EmfContent readEmf(const std::string& path) {
    EmfContent content;
    HENHMETAFILE metafile = ::GetEnhMetaFileA(path.c_str());
    if (metafile == nullptr) {
        return content;
    }
    ENHMETAHEADER header{};
    ::GetEnhMetaFileHeader(metafile, sizeof(header), &header);
    content.frame = header.rclFrame;
    ::EnumEnhMetaFile(nullptr, metafile, collectText, &content, nullptr);
    ::DeleteEnhMetaFile(metafile);
    return content;
}

TEST(SubmitterEmf, PageFrameIsTheSheetInItsOrientationAndHoldsTheText) {
    TempFolder folder;
    const submitter::Document sample = submitter::sampleDocument(a4());
    for (size_t page = 0; page < sample.pages.size(); ++page) {
        SCOPED_TRACE(page);
        const std::string path = folder / ("page" + std::to_string(page) + ".emf");
        ASSERT_TRUE(submitter::writeEmfPage(platform::widen(path, CP_ACP), sample, page, a4()));
        const EmfContent content = readEmf(path);
        // Hundredths of a millimetre; the engine calls a page landscape when right > bottom.
        const bool landscape = sample.pages[page].landscape;
        EXPECT_EQ(content.frame.left, 0);
        EXPECT_EQ(content.frame.top, 0);
        // A4 is 210 x 297 mm, which is 21000 x 29700 hundredths; a landscape page swaps them.
        EXPECT_EQ(content.frame.right, landscape ? 29700 : 21000);
        EXPECT_EQ(content.frame.bottom, landscape ? 21000 : 29700);
        ASSERT_FALSE(content.texts.empty());
        // The first text is the page's first line and the last is its page number, so the page
        // number must be drawn last.
        EXPECT_EQ(content.texts.front(), sample.pages[page].lines.front());
        EXPECT_EQ(content.texts.back(), submitter::pageNumberLine(page, 3));
    }
}

TEST(SubmitterEmf, UnwritablePathFails) {
    TempFolder folder;
    const submitter::Document sample = submitter::sampleDocument(a4());
    // Writing into a folder that does not exist returns false.
    EXPECT_FALSE(
        submitter::writeEmfPage(platform::widen(folder / "missing\\page.emf", CP_ACP), sample, 0, a4()));
}

std::string writePdf(const TempFolder& folder, const submitter::Document& document) {
    const std::string path = folder / "document.pdf";
    testing_support::writeFile(
        path,
        submitter::pdfDocument(document, a4(), testing_support::makeLocalTime(2026, 12, 24, 12, 30, 0)));
    // pdfinfo and pdftotext run on the Unix side and need the Unix form of the path.
    return testing_support::unixPath(path);
}

TEST(SubmitterPdf, PdfinfoAcceptsItWithEveryPageInItsOrientation) {
    TempFolder folder;
    const std::string pdf = writePdf(folder, submitter::sampleDocument(a4()));
    std::string info;
    // -f 1 -l 3 makes pdfinfo print a size line for each of the three pages.
    ASSERT_EQ(testing_support::runUnix("pdfinfo -f 1 -l 3 " + testing_support::shellQuote(pdf), &info), 0)
        << info;
    EXPECT_NE(info.find("Title:           Tandora sample document"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           3"), std::string::npos);
    // 595.28 x 841.89 points is A4 at 72 points per inch; page 2 swaps the two as landscape.
    EXPECT_NE(info.find("Page    1 size:  595.28 x 841.89 pts (A4)"), std::string::npos);
    EXPECT_NE(info.find("Page    2 size:  841.89 x 595.28 pts (A4)"), std::string::npos);
    EXPECT_NE(info.find("Page    3 size:  595.28 x 841.89 pts (A4)"), std::string::npos);
    // "rror" matches both "Error" and "error".
    EXPECT_EQ(info.find("rror"), std::string::npos) << "pdfinfo complains: " << info;
}

TEST(SubmitterPdf, PdftotextFindsEachPagesTextOnThatPage) {
    TempFolder folder;
    const std::string pdf = writePdf(folder, submitter::sampleDocument(a4()));
    const char* expected[] = {"Tandora sample document", "Landscape page of the Tandora sample document",
                              "End of the Tandora sample document."};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        std::string text;
        // The trailing "-" sends pdftotext's text to standard output, which is captured into text.
        ASSERT_EQ(testing_support::runUnix("pdftotext -f " + std::to_string(page) + " -l " +
                                               std::to_string(page) + " " + testing_support::shellQuote(pdf) +
                                               " -",
                                           &text),
                  0);
        // page is one-based, so expected[page - 1] holds that page's phrase.
        EXPECT_NE(text.find(expected[page - 1]), std::string::npos) << text;
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of 3"), std::string::npos) << text;
    }
}

TEST(SubmitterPdf, TextThatLooksLikePdfSyntaxStaysText) {
    EXPECT_EQ(submitter::pdfLiteral(L"a(b)c\\d"), "(a\\(b\\)c\\\\d)");
    // Characters outside ASCII become three-digit octal escapes of their code: ü (252) is \374, ß
    // (223) is \337, and a tab is \011.
    EXPECT_EQ(submitter::pdfLiteral(L"Grüße\t"), "(Gr\\374\\337e\\011)");
    EXPECT_EQ(submitter::pdfLiteral(L"日本"), "(?"
                                              "?)");

    TempFolder folder;
    // One portrait page, with a name that mixes PDF delimiters, a backslash and Japanese
    // characters.
    submitter::Document tricky{L"(tricky) \\ name 日本",
                               {{false, {L"close ) open ( slash \\ end", L"Grüße"}}}};
    const std::string pdf = writePdf(folder, tricky);
    std::string text;
    ASSERT_EQ(testing_support::runUnix("pdftotext " + testing_support::shellQuote(pdf) + " -", &text), 0);
    EXPECT_NE(text.find("close ) open ( slash \\ end"), std::string::npos) << text;
    EXPECT_NE(text.find("Grüße"), std::string::npos) << text;
    std::string info;
    ASSERT_EQ(testing_support::runUnix("pdfinfo " + testing_support::shellQuote(pdf), &info), 0);
    // The title must come back from pdfinfo with its delimiters, backslash and Japanese characters
    // intact.
    EXPECT_NE(info.find("Title:           (tricky) \\ name 日本"), std::string::npos) << info;
}

} // namespace
