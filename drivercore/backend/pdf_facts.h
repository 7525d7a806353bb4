// What the job's PDF holds, read from the output of poppler's tools: its pages and their sizes
// (pdfinfo), the pages that show images (pdfimages -list) and each page's text (pdftotext).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drivercore/backend/papers.h"

namespace backend {

// The pages of `pdfinfo -f 1 -l N` output, each rotated as shown; nothing when the output names no
// page count or a page's size is missing or unreadable.
[[nodiscard]] std::optional<int> pageCountOf(std::string_view pdfinfoOutput);
[[nodiscard]] std::optional<std::vector<PageSize>> pageSizesOf(std::string_view pdfinfoOutput, int pages);

// The numbers (from 1) of the pages that `pdfimages -list` lists an image on.
[[nodiscard]] std::set<int> pagesWithImages(std::string_view pdfimagesListOutput);

// The text of each page of `pdftotext -enc UTF-8` output (pages end with a form feed).
[[nodiscard]] std::vector<std::string> pageTexts(std::string_view pdftotextOutput);

// Whether every character of the UTF-8 text has a form in the Western code page (1252), the only
// text the vector converter can write as text; other scripts are drawn as glyph outlines.
[[nodiscard]] bool westernText(std::string_view utf8);

} // namespace backend
