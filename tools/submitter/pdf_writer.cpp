// A small PDF writer: catalogue, page tree, one font, document information and one content stream per
// page, with a cross-reference table of exact byte offsets.
#include "tools/submitter/pdf_writer.h"

#include <cstdio>
#include <vector>

#include "platform/text.h"
#include "tools/submitter/page_layout.h"

namespace submitter {

namespace {

constexpr UINT kWesternCodePage = 1252;

// Tenths of a millimetre as PDF points, with two decimals.
std::string points(int tenths) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", tenths * 72.0 / 254.0);
    return text;
}

// The document name as a UTF-16BE hexadecimal string, so that any script survives in the title.
std::string pdfTextString(const std::wstring& text) {
    std::string hex = "<FEFF";
    char digits[8];
    for (const wchar_t c : text) {
        std::snprintf(digits, sizeof(digits), "%04X", static_cast<unsigned>(c));
        hex += digits;
    }
    return hex + ">";
}

std::string pdfDate(const std::tm& time) {
    char text[32];
    std::snprintf(text, sizeof(text), "(D:%04d%02d%02d%02d%02d%02d)", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

// One line of text with its top at `top` (tenths of a millimetre from the sheet's top).
std::string textLine(const PageSize& size, int left, int top, const std::wstring& text) {
    // The baseline lies about four fifths of the font's height below the line's top.
    const int baseline = size.height - top - kFontHeight * 4 / 5;
    return "BT /F1 " + std::to_string(kFontPoints) + " Tf 1 0 0 1 " + points(left) + " " + points(baseline) +
           " Tm " + pdfLiteral(text) + " Tj ET\n";
}

std::string pageContent(const Document& document, size_t pageIndex, const Paper& paper) {
    const Page& page = document.pages[pageIndex];
    const PageSize size = orientedSize(paper, page.landscape);
    std::string content = "0.5 w " + points(kMargin / 2) + " " + points(kMargin / 2) + " " +
                          points(size.width - kMargin) + " " + points(size.height - kMargin) + " re S\n";
    for (size_t line = 0; line < page.lines.size(); ++line) {
        content += textLine(size, kMargin, lineTop(static_cast<int>(line)), page.lines[line]);
    }
    content += textLine(size, kMargin, footerTop(size), pageNumberLine(pageIndex, document.pages.size()));
    return content;
}

// Numbered objects, written in order, each remembered at its byte offset.
class PdfFile {
public:
    PdfFile() { bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    void add(const std::string& body) {
        offsets_.push_back(bytes_.size());
        bytes_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
    }

    std::string finish(int catalog, int information) {
        const size_t xref = bytes_.size();
        bytes_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        char entry[24];
        for (const size_t offset : offsets_) {
            std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
            bytes_ += entry;
        }
        bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
                  std::to_string(catalog) + " 0 R /Info " + std::to_string(information) +
                  " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    std::vector<size_t> offsets_;
};

} // namespace

std::string pdfLiteral(const std::wstring& text) {
    std::string result = "(";
    char escaped[8];
    for (const char c : platform::narrow(text, kWesternCodePage)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            std::snprintf(escaped, sizeof(escaped), "\\%03o", byte);
            result += escaped;
        } else {
            result += c;
        }
    }
    return result + ")";
}

std::string pdfDocument(const Document& document, const Paper& paper, const std::tm& created) {
    // Objects: 1 catalogue, 2 page tree, 3 font, 4 information, then a page and its content per page.
    constexpr int kFirstPage = 5;
    PdfFile file;
    file.add("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        kids += std::to_string(kFirstPage + 2 * i) + " 0 R ";
    }
    file.add("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(document.pages.size()) + " >>");
    file.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    file.add("<< /Title " + pdfTextString(document.name) +
             " /Producer (Tandora job submitter) /CreationDate " + pdfDate(created) + " >>");
    for (size_t i = 0; i < document.pages.size(); ++i) {
        const PageSize size = orientedSize(paper, document.pages[i].landscape);
        file.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + points(size.width) + " " +
                 points(size.height) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                 std::to_string(kFirstPage + 2 * i + 1) + " 0 R >>");
        const std::string content = pageContent(document, i, paper);
        file.add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    return file.finish(1, 4);
}

} // namespace submitter
