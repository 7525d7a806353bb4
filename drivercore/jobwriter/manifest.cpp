// Reading the job manifest strictly: a fault in it is the backend's, and the job must not print wrong.
#include "drivercore/jobwriter/manifest.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "platform/text.h"

namespace drivercore {

namespace {

constexpr int kLargest16Bit = 32767; // the device mode's paper fields are 16-bit

std::optional<int> number(std::string_view text) {
    // There is no sign and no blank, and at most 9 digits, so std::stoi cannot overflow: 999999999
    // is below 2^31.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

// Built with append: GCC 12 warns wrongly about a literal added to a temporary string.
std::string quoted(std::string_view text) {
    std::string result = "\"";
    result.append(text).append("\"");
    return result;
}

// A number from `lowest` to `highest`, or nothing with the reason.
std::optional<int> numberIn(std::string_view key, std::string_view value, int lowest, int highest,
                            std::string& error) {
    const auto parsed = number(value);
    if (!parsed || *parsed < lowest || *parsed > highest) {
        error = std::string(key) + " must be a whole number from " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", not " + quoted(value);
        return std::nullopt;
    }
    return parsed;
}

// On failure target is left untouched and error holds the reason.
bool readNumber(std::string_view key, std::string_view value, int lowest, int highest, int& target,
                std::string& error) {
    const auto parsed = numberIn(key, value, lowest, highest, error);
    if (parsed) {
        target = *parsed;
    }
    return parsed.has_value();
}

// "vector|raster WIDTH HEIGHT PATH"; the path is the rest of the line and may hold blanks.
std::optional<ManifestPage> parsePage(std::string_view value, std::string& error) {
    ManifestPage page;
    std::string_view fields[3];
    std::string_view rest = value;
    // Each of the three fields ends at a blank, and everything after the third blank is the path.
    // Two blanks in a row give an empty field, which then fails as a word or a number.
    for (std::string_view& field : fields) {
        const size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            error = "a page is \"vector|raster WIDTH HEIGHT FILE\", not " + quoted(value);
            return std::nullopt;
        }
        field = rest.substr(0, blank);
        rest = rest.substr(blank + 1);
    }
    if (fields[0] == "vector") {
        page.kind = ManifestPage::Kind::Vector;
    } else if (fields[0] == "raster") {
        page.kind = ManifestPage::Kind::Raster;
    } else {
        error = "a page is vector or raster, not " + quoted(fields[0]);
        return std::nullopt;
    }
    // Up to 100 metres: larger is no page.
    constexpr int kLargestPage = 28346400;
    const auto width = numberIn("the page width", fields[1], 1, kLargestPage, error);
    // The height is parsed only when the width is valid, so error names the first bad field.
    const auto height = width ? numberIn("the page height", fields[2], 1, kLargestPage, error) : std::nullopt;
    if (!height) {
        return std::nullopt;
    }
    if (rest.empty()) {
        error = "a page names no file";
        return std::nullopt;
    }
    page.widthPt100 = *width;
    page.heightPt100 = *height;
    page.file = platform::widen(rest, CP_UTF8);
    return page;
}

// Takes one "key=value" line into the manifest; false with the reason.
bool takeLine(std::string_view key, std::string_view value, Manifest& manifest, std::string& error) {
    if (key == "page") {
        const auto page = parsePage(value, error);
        if (page) {
            manifest.pages.push_back(*page);
        }
        return page.has_value();
    }
    if (key == "title") {
        manifest.title = platform::widen(value, CP_UTF8);
        return true;
    }
    // title may be empty, but paper-name and pdf may not.
    if (key == "paper-name" || key == "pdf") {
        if (value.empty()) {
            error = std::string(key) + " is empty";
            return false;
        }
        if (key == "pdf") {
            manifest.pdf = platform::widen(value, CP_UTF8);
        } else {
            manifest.paper.formName = std::string(value);
        }
        return true;
    }
    int code = 0;
    // An unknown key sets the error and yields false through the comma operator.
    const bool known =
        key == "copies"         ? readNumber(key, value, 1, kMaximumCopies, manifest.copies, error)
        : key == "paper-code"   ? readNumber(key, value, 1, kLargest16Bit, code, error)
        : key == "paper-width"  ? readNumber(key, value, 1, kLargest16Bit, manifest.paper.width, error)
        : key == "paper-length" ? readNumber(key, value, 1, kLargest16Bit, manifest.paper.length, error)
                                : (error = "unknown key " + quoted(key), false);
    // The code is stored after its range check, and 1..32767 fits in a short. On failure it stays
    // 0, but the parse stops anyway.
    if (key == "paper-code") {
        manifest.paper.code = static_cast<short>(code);
    }
    return known;
}

} // namespace

std::optional<Manifest> parseManifest(std::string_view text, std::string& error) {
    Manifest manifest;
    std::map<std::string, int> seen; // keys given once, with their line
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        // The last line may have no newline, in which case it ends at text.size().
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        // The first line must match exactly once a trailing CR is removed. Blank lines are skipped
        // only after it.
        if (line == 1) {
            if (content != kManifestFirstLine) {
                error = "the first line is " + quoted(content) + ", not " + quoted(kManifestFirstLine);
                return std::nullopt;
            }
            continue;
        }
        if (content.empty()) {
            continue;
        }
        const size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            error = "line " + std::to_string(line) + " has no \"=\": " + quoted(content);
            return std::nullopt;
        }
        const std::string key(content.substr(0, equals));
        // page may repeat, and its pages keep the order of their lines. Any other key is rejected
        // on its second line before its value is parsed, even when that value is valid.
        if (key != "page" && !seen.emplace(key, line).second) {
            error = "line " + std::to_string(line) + ": " + key + " is given twice";
            return std::nullopt;
        }
        if (!takeLine(key, content.substr(equals + 1), manifest, error)) {
            error = "line " + std::to_string(line) + ": " + error;
            return std::nullopt;
        }
    }
    // Only empty text gets here without a line read, because any other text has its first line
    // checked in the loop.
    if (text.empty()) {
        error = "it is empty";
        return std::nullopt;
    }
    // Every one of these seven keys is required. seen records a key before its value is taken, but
    // a bad value has already ended the parse.
    for (const char* key :
         {"title", "copies", "paper-code", "paper-name", "paper-width", "paper-length", "pdf"}) {
        if (seen.count(key) == 0) {
            error = std::string("it has no ") + key;
            return std::nullopt;
        }
    }
    // paper-width is the short edge, so equal edges pass and a width greater than the length is
    // refused.
    if (manifest.paper.width > manifest.paper.length) {
        error = "paper-width is the short edge, but " + std::to_string(manifest.paper.width) +
                " is longer than paper-length " + std::to_string(manifest.paper.length);
        return std::nullopt;
    }
    // At least one page line is required.
    if (manifest.pages.empty()) {
        error = "it names no page";
        return std::nullopt;
    }
    return manifest;
}

} // namespace drivercore
