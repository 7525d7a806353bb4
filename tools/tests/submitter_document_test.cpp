// The submitter's papers and documents: lookup of papers, the built-in sample, and text laid out on
// pages (wrapping, tabs, form feeds, landscape pages, the text's encoding).
#include <gtest/gtest.h>

#include <string>

#include "tools/submitter/document.h"
#include "tools/submitter/page_layout.h"
#include "tools/submitter/papers.h"

namespace {

using submitter::Document;

// Checks submitter's paper table, its built-in sample document, and layOutText and decodeText on
// A4 sheets. a4() looks A4 up once and keeps a copy in a function-local static; the optional is
// dereferenced because A4 must be in the table. Line and character limits are read from
// linesPerPage and charactersPerLine on orientedSize rather than written in, so the tests follow
// the layout's geometry. The landscape page set given to layOutText is one-based, while
// pageNumberLine takes a zero-based index.
const submitter::Paper& a4() {
    static const submitter::Paper paper = *submitter::findPaper("A4");
    return paper;
}

TEST(SubmitterPapers, FoundByFormOrShortNameWithoutRegardToCase) {
    struct Case {
        const char* asked;
        short code;
        const char* formName;
        int width;
        int length;
    };
    // Lookup ignores case and takes the form name or the short name: "b5 (jis)" finds B5 and
    // "postcard" the Japanese Postcard. Sizes are in tenths of a millimetre.
    for (const Case& c :
         {Case{"a4", DMPAPER_A4, "A4", 2100, 2970}, Case{"B4", DMPAPER_B4, "B4 (JIS)", 2570, 3640},
          Case{"b5 (jis)", DMPAPER_B5, "B5 (JIS)", 1820, 2570},
          Case{"LETTER", DMPAPER_LETTER, "Letter", 2159, 2794},
          Case{"postcard", DMPAPER_JAPANESE_POSTCARD, "Japanese Postcard", 1000, 1480}}) {
        SCOPED_TRACE(c.asked);
        const auto paper = submitter::findPaper(c.asked);
        ASSERT_TRUE(paper.has_value());
        EXPECT_EQ(paper->code, c.code);
        EXPECT_EQ(paper->formName, c.formName);
        EXPECT_EQ(paper->width, c.width);
        EXPECT_EQ(paper->length, c.length);
    }
    // Case is ignored but blanks are not: "A4 " with a trailing blank is unknown, and so is the
    // empty name.
    for (const char* unknown : {"", "A6", "A4 ", "Tabloid"}) {
        EXPECT_FALSE(submitter::findPaper(unknown).has_value()) << unknown;
    }
    // Short names in table order; this is the list quoted in the unknown-paper message of the
    // submit test.
    EXPECT_EQ(submitter::paperNames(), "A3, A4, A5, B4, B5, Letter, Legal, Postcard");
}

TEST(SubmitterDocument, SampleHasThreePagesTheSecondLandscape) {
    const Document sample = submitter::sampleDocument(a4());
    EXPECT_EQ(sample.name, L"Tandora sample document");
    ASSERT_EQ(sample.pages.size(), 3u);
    EXPECT_FALSE(sample.pages[0].landscape);
    EXPECT_TRUE(sample.pages[1].landscape);
    EXPECT_FALSE(sample.pages[2].landscape);
    // The landscape page's ruler fills a landscape line, which is too long for a portrait one.
    const std::wstring& ruler = sample.pages[1].lines.back();
    EXPECT_EQ(static_cast<int>(ruler.size()),
              submitter::charactersPerLine(submitter::orientedSize(a4(), true)));
    EXPECT_GT(static_cast<int>(ruler.size()),
              submitter::charactersPerLine(submitter::orientedSize(a4(), false)));
    // The index is zero-based with a count: index 1 of 3 reads "Page 2 of 3".
    EXPECT_EQ(submitter::pageNumberLine(1, 3), L"Page 2 of 3");
}

TEST(SubmitterDocument, TextFillsPagesWrapsLongLinesAndExpandsTabs) {
    const int perPage = submitter::linesPerPage(submitter::orientedSize(a4(), false));
    const int width = submitter::charactersPerLine(submitter::orientedSize(a4(), false));
    std::wstring text;
    // perPage + 1 numbered lines, so the last one spills onto the second page.
    for (int i = 1; i <= perPage + 1; ++i) {
        text += L"line " + std::to_wstring(i) + L"\r\n";
    }
    // A run five characters wider than a line wraps into width x's and then "xxxxx"; the tab after
    // the LF line end expands to eight blanks at column 0.
    text += std::wstring(static_cast<size_t>(width) + 5, L'x') + L"\n\tTab";

    const Document document = submitter::layOutText(L"notes.txt", text, a4(), {});
    EXPECT_EQ(document.name, L"notes.txt");
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(document.pages[0].lines.size(), static_cast<size_t>(perPage));
    EXPECT_EQ(document.pages[0].lines.back(), L"line " + std::to_wstring(perPage));
    const auto& second = document.pages[1].lines;
    // The second page holds the spilled line, the two wrapped parts and the tab line: four lines.
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], L"line " + std::to_wstring(perPage + 1));
    EXPECT_EQ(second[1], std::wstring(static_cast<size_t>(width), L'x'));
    EXPECT_EQ(second[2], L"xxxxx");
    EXPECT_EQ(second[3], L"        Tab");
}

TEST(SubmitterDocument, FormFeedsStartPagesAndChosenPagesAreLandscape) {
    struct Case {
        const wchar_t* text;
        std::set<int> landscape;
        std::vector<std::vector<std::wstring>> pages;
        std::vector<bool> landscapes;
    };
    // Empty text still yields one empty portrait page. "two\n\f" gives "two" alone, with no empty
    // page between. A leading form feed leaves an empty first page, and a lone CR ends a line.
    const std::vector<Case> cases = {
        {L"", {}, {{}}, {false}},
        {L"one\ftwo\n\fthree", {2}, {{L"one"}, {L"two"}, {L"three"}}, {false, true, false}},
        {L"\fafter", {1, 2}, {{}, {L"after"}}, {true, true}},
        {L"cr only\rnext", {}, {{L"cr only", L"next"}}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const Document document = submitter::layOutText(L"x", c.text, a4(), c.landscape);
        ASSERT_EQ(document.pages.size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); ++i) {
            EXPECT_EQ(document.pages[i].lines, c.pages[i]);
            EXPECT_EQ(document.pages[i].landscape, c.landscapes[i]);
        }
    }
}

TEST(SubmitterDocument, LandscapePagesHoldLongerAndFewerLines) {
    const std::wstring longLine(
        static_cast<size_t>(submitter::charactersPerLine(submitter::orientedSize(a4(), true))), L'y');
    // A line exactly as long as a landscape line stays whole on a landscape page; the sample test
    // shows it is too long for a portrait line.
    const Document document = submitter::layOutText(L"x", longLine, a4(), {1});
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.pages[0].lines, std::vector<std::wstring>{longLine});
}

TEST(SubmitterDocument, TextIsUtf8WithOrWithoutMarkElseTheAnsiCodePage) {
    EXPECT_EQ(submitter::decodeText("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                                    "e"),
              L"Grüße");
    // UTF-8 is recognised without the byte-order mark too.
    EXPECT_EQ(submitter::decodeText("\xE6\x97\xA5\xE6\x9C\xAC"), L"日本");
    // Not UTF-8: the session's ANSI code page (1252 here) reads it.
    if (::GetACP() == 1252) {
        EXPECT_EQ(submitter::decodeText("Gr\xFC\xDF"
                                        "e"),
                  L"Grüße");
    }
    // Empty input decodes to an empty string.
    EXPECT_EQ(submitter::decodeText(""), L"");
}

} // namespace
