// Documents to submit: the built-in sample and text laid out on pages.
#include "tools/submitter/document.h"

#include "platform/text.h"
#include "tools/submitter/page_layout.h"

namespace submitter {

// pageIndex counts from 0 and is shown plus one, while pageCount is shown as given; nothing checks
// that the index lies below the count.
std::wstring pageNumberLine(size_t pageIndex, size_t pageCount) {
    return L"Page " + std::to_wstring(pageIndex + 1) + L" of " + std::to_wstring(pageCount);
}

Document sampleDocument(const Paper& paper) {
    Document document;
    document.name = L"Tandora sample document";
    document.pages.push_back({false,
                              {L"Tandora sample document", L"",
                               L"This job was submitted by the Tandora job submitter, which plays the part",
                               L"of the virtual printer: every page is an EMF file, the whole document is",
                               L"also one PDF file, and a job description file names them for the engine.",
                               L"", L"Paper: " + platform::widen(paper.formName, CP_ACP),
                               L"The second page is landscape; the first and the third are portrait."}});
    // A ruler wider than a portrait line shows that the page really is landscape.
    std::wstring ruler;
    // The ruler holds as many characters as a landscape line takes on this paper, so it runs
    // across the landscape page. On A4 that is (2970 - 400) / 22 = 116 characters, against (2100 -
    // 400) / 22 = 77 for a portrait line.
    const int columns = charactersPerLine(orientedSize(paper, true));
    for (int column = 1; column <= columns; ++column) {
        // Each column shows the last digit of its number, so columns 1 to 10 give "1234567890" and
        // every tenth character is a 0, which lets the width be counted off the page.
        ruler += static_cast<wchar_t>(L'0' + column % 10);
    }
    document.pages.push_back({true,
                              {L"Landscape page of the Tandora sample document", L"",
                               L"This page is wider than it is high.", L"", ruler}});
    document.pages.push_back(
        {false, {L"Last page of the Tandora sample document", L"", L"End of the Tandora sample document."}});
    return document;
}

std::wstring decodeText(std::string_view bytes) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // The UTF-8 byte order mark is dropped only when its three bytes open the text.
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark) {
        bytes.remove_prefix(byteOrderMark.size());
    }
    // Empty input, or input that is only the mark, gives empty text without any conversion.
    if (bytes.empty()) {
        return {};
    }
    // MB_ERR_INVALID_CHARS: anything that is not UTF-8 is read in the ANSI code page instead.
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                             static_cast<int>(bytes.size()), nullptr, 0);
    // The first call only measures the text. A positive count with MB_ERR_INVALID_CHARS means
    // every byte is valid UTF-8, and the conversion itself is left to platform::widen in the
    // chosen code page.
    return platform::widen(bytes, length > 0 ? CP_UTF8 : CP_ACP);
}

namespace {

// Fills pages line by line, starting a new page when one is full or a form feed asks for it.
class PageFiller {
public:
    // The first page is opened at once, so a laid-out document has at least one page even for
    // empty text. The document, paper and page set are held by reference and must outlive the
    // filler.
    PageFiller(Document& document, const Paper& paper, const std::set<int>& landscapePages)
        : document_(document), paper_(paper), landscapePages_(landscapePages) {
        newPage();
    }

    void newPage() {
        // The new page's number from 1 is the count of pages before it plus one. With two pages
        // made, the new page is 3 and turns landscape if 3 is in the set. size_ follows the new
        // page, so the width and the lines per page change with its orientation.
        const bool landscape = landscapePages_.count(static_cast<int>(document_.pages.size()) + 1) != 0;
        document_.pages.push_back({landscape, {}});
        size_ = orientedSize(paper_, landscape);
    }

    // One line of the text, wrapped to the page's width.
    void addLine(const std::wstring& line) {
        // The width comes from the page that is current when the line starts and stays the same
        // for every piece of that line.
        const auto width = static_cast<size_t>(charactersPerLine(size_));
        size_t start = 0;
        // The do-while gives an empty line one line on the page. A 100-character line at width 77
        // becomes the pieces 0 to 76 and 77 to 99.
        do {
            // The page is checked for room before each piece, so a page is opened only when
            // something goes onto it.
            if (static_cast<int>(document_.pages.back().lines.size()) >= linesPerPage(size_)) {
                newPage();
            }
            // substr stops at the end of the line, so the last piece may be shorter than the
            // width.
            document_.pages.back().lines.push_back(line.substr(start, width));
            start += width;
        } while (start < line.size());
    }

private:
    Document& document_;
    const Paper& paper_;
    const std::set<int>& landscapePages_;
    PageSize size_{};
};

// Tab stops fall every 8 columns, counted in the expanded text. "ab\tc" becomes "ab", six spaces
// and "c", and a tab at column 8 adds a full 8 spaces.
std::wstring expandTabs(std::wstring_view line) {
    std::wstring expanded;
    for (const wchar_t c : line) {
        if (c == L'\t') {
            expanded.append(8 - expanded.size() % 8, L' ');
        } else {
            expanded += c;
        }
    }
    return expanded;
}

} // namespace

Document layOutText(std::wstring name, std::wstring_view text, const Paper& paper,
                    const std::set<int>& landscapePages) {
    Document document;
    document.name = std::move(name);
    PageFiller filler(document, paper, landscapePages);
    std::wstring line;
    bool pendingLine = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            // CR, LF and CRLF each end one line; in a CRLF the LF is skipped so the pair counts
            // once.
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
            filler.addLine(expandTabs(line));
            line.clear();
            pendingLine = false;
        } else if (c == L'\f') {
            // Text already on the line is flushed first. After a line break nothing is pending, so
            // "a\n\fb" puts "a" on page 1 and "b" on page 2. A form feed still opens a new page
            // when the current one is empty, so text that starts with a form feed leaves page 1
            // empty.
            if (pendingLine) {
                filler.addLine(expandTabs(line));
                line.clear();
                pendingLine = false;
            }
            filler.newPage();
        } else {
            line += c;
            pendingLine = true;
        }
    }
    // A last line without a line break is still added, and a text that ends in a line break adds
    // no empty line after it.
    if (pendingLine) {
        filler.addLine(expandTabs(line));
    }
    return document;
}

} // namespace submitter
