// Reading the job's pages, images and texts from the output of poppler's tools.
#include "drivercore/backend/pdf_facts.h"

#include <cstdlib>
#include <sstream>

#include "drivercore/backend/text_files.h"

namespace backend {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

// "Page    3 size:  612 x 792 pts (letter)" and "Page    3 rot:   90".
bool pageLine(std::string_view line, std::string_view key, int& page, std::string& rest) {
    if (!startsWith(line, "Page ")) {
        return false;
    }
    // Skips the five characters of "Page "; extraction then skips the padding before the number.
    // For "Page    3 size:  612 x 792 pts (letter)" and key size, page becomes 3 and rest becomes
    // "  612 x 792 pts (letter)".
    std::istringstream in{std::string(line.substr(5))};
    std::string word;
    if (!(in >> page >> word) || word != std::string(key) + ":") {
        return false;
    }
    std::getline(in, rest);
    return true;
}

// The code points of valid UTF-8; nothing at the first invalid byte.
std::optional<std::vector<char32_t>> decode(std::string_view utf8) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the number of continuation bytes: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three; a continuation byte, or 0xF8 and above, as a lead is
        // invalid.
        int extra = byte < 0x80         ? 0
                    : (byte >> 5) == 6  ? 1
                    : (byte >> 4) == 14 ? 2
                    : (byte >> 3) == 30 ? 3
                                        : -1;
        // Rejects a sequence cut off by the end: a lone 0xC3 as the last byte makes i + 1 equal to
        // the size.
        if (extra < 0 || i + extra >= utf8.size()) {
            return std::nullopt;
        }
        // 0x3F shifted right by the count keeps the lead's payload bits: 0x1F for two bytes, 0x0F
        // for three, 0x07 for four.
        char32_t point = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: C3 A9 gives 0x03 shifted left by six, which is
            // 0xC0, or'ed with 0x29, which is U+00E9.
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

} // namespace

std::optional<int> pageCountOf(std::string_view pdfinfoOutput) {
    for (const std::string_view line : linesOf(pdfinfoOutput)) {
        if (startsWith(line, "Pages:")) {
            std::istringstream in{std::string(line.substr(6))};
            int pages = -1;
            // A negative or unreadable count is passed over, and later Pages: lines are tried.
            if (in >> pages && pages >= 0) {
                return pages;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<PageSize>> pageSizesOf(std::string_view pdfinfoOutput, int pages) {
    std::vector<PageSize> sizes(static_cast<size_t>(pages));
    std::vector<int> rotations(static_cast<size_t>(pages), 0);
    std::vector<bool> seen(static_cast<size_t>(pages), false);
    for (const std::string_view line : linesOf(pdfinfoOutput)) {
        int page = 0;
        std::string rest;
        // Lines for pages outside 1 to pages are ignored; a later size line for the same page
        // overwrites the earlier one.
        if (pageLine(line, "size", page, rest) && page >= 1 && page <= pages) {
            std::istringstream in(rest);
            std::string by;
            PageSize& size = sizes[static_cast<size_t>(page - 1)];
            if (!(in >> size.width >> by >> size.height) || by != "x") {
                return std::nullopt;
            }
            seen[static_cast<size_t>(page - 1)] = true;
        } else if (pageLine(line, "rot", page, rest) && page >= 1 && page <= pages) {
            rotations[static_cast<size_t>(page - 1)] = std::atoi(rest.c_str());
        }
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (!seen[i]) {
            return std::nullopt;
        }
        // Folds any angle into 0 to 359 first, so -90 becomes 270, which is three quarter turns,
        // and swaps 612 x 792 to 792 x 612 just as 90 does; 180 keeps the size.
        const int quarterTurns = ((rotations[i] % 360) + 360) % 360 / 90;
        if (quarterTurns % 2 == 1) {
            std::swap(sizes[i].width, sizes[i].height);
        }
    }
    return sizes;
}

std::set<int> pagesWithImages(std::string_view pdfimagesListOutput) {
    std::set<int> pages;
    for (const std::string_view line : linesOf(pdfimagesListOutput)) {
        std::istringstream in{std::string(line)};
        int page = 0;
        std::string number;
        std::string type;
        // Rows start with the page number; the header and its rule do not.
        if (in >> page >> number >> type && page > 0) {
            pages.insert(page);
        }
    }
    return pages;
}

// Only text ended by a form feed counts as a page: "a\fb\f" gives two texts, "a\fb" gives one, and
// empty output gives none.
std::vector<std::string> pageTexts(std::string_view pdftotextOutput) {
    std::vector<std::string> texts;
    size_t start = 0;
    for (;;) {
        const size_t end = pdftotextOutput.find('\f', start);
        if (end == std::string_view::npos) {
            break;
        }
        texts.emplace_back(pdftotextOutput.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

bool westernText(std::string_view utf8) {
    const auto points = decode(utf8);
    // Invalid UTF-8 counts as not Western, so the page is drawn in outlines; empty text has no
    // code points and counts as Western.
    if (!points) {
        return false;
    }
    // Code page 1252: Latin-1 and the few characters it places at 0x80 to 0x9F.
    static constexpr char32_t kExtras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                           0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                           0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    for (const char32_t point : *points) {
        // Code points 0x80 to 0x9F are controls, not characters of the code page. They fall
        // through to the list, which holds none of them, and so fail.
        if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
            continue;
        }
        bool extra = false;
        for (const char32_t candidate : kExtras) {
            extra = extra || candidate == point;
        }
        if (!extra) {
            return false;
        }
    }
    return true;
}

} // namespace backend
