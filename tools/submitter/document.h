// A document to submit: its name and its pages of text lines, each page portrait or landscape.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/submitter/papers.h"

namespace submitter {

struct Page {
    bool landscape = false;
    std::vector<std::wstring> lines;
};

struct Document {
    std::wstring name;
    std::vector<Page> pages;
};

// The line at the foot of every page: "Page 2 of 3".
[[nodiscard]] std::wstring pageNumberLine(size_t pageIndex, size_t pageCount);

// The built-in sample: three pages, the second landscape, each naming its number.
[[nodiscard]] Document sampleDocument(const Paper& paper);

// A text file's bytes (UTF-8, with or without its byte order mark, else the ANSI code page) as text.
[[nodiscard]] std::wstring decodeText(std::string_view bytes);

// Text laid out on pages of the paper: long lines wrap, tabs stop every 8 columns, a form feed
// starts a new page; the pages whose numbers (from 1) are listed are landscape. At least one page.
[[nodiscard]] Document layOutText(std::wstring name, std::wstring_view text, const Paper& paper,
                                  const std::set<int>& landscapePages);

} // namespace submitter
