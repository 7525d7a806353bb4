// A small PDF writer for the submitter's documents: text pages in Courier, one of the standard fonts,
// so nothing is embedded. Text outside code page 1252 shows as "?".
#pragma once

#include <ctime>
#include <string>

#include "tools/submitter/document.h"

namespace submitter {

// The whole document as the bytes of a PDF 1.4 file, laid out as the EMF pages are.
[[nodiscard]] std::string pdfDocument(const Document& document, const Paper& paper, const std::tm& created);

// A text as a PDF literal string in code page 1252: "(...)" with ( ) \ and every byte outside
// printable ASCII escaped.
[[nodiscard]] std::string pdfLiteral(const std::wstring& text);

} // namespace submitter
