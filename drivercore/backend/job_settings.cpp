// Reading the job's settings file.
#include "drivercore/backend/job_settings.h"

#include <charconv>
#include <functional>
#include <map>
#include <type_traits>

#include "drivercore/backend/text_files.h"

namespace backend {

namespace {

// The value with its escapes undone; nothing when an escape is unknown or cut off.
std::optional<std::string> unescape(std::string_view value) {
    // The result is never longer than the input, so reserving the input's size is enough. Example:
    // a, backslash, n, b gives "a", a line feed, "b".
    std::string plain;
    plain.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            plain += value[i];
            continue;
        }
        // A backslash as the last character is a cut-off escape.
        if (++i == value.size()) {
            return std::nullopt;
        }
        switch (value[i]) {
        case '\\':
            plain += '\\';
            break;
        case 'n':
            plain += '\n';
            break;
        case 'r':
            plain += '\r';
            break;
        // Any other escaped character, such as t, makes the whole value unusable.
        default:
            return std::nullopt;
        }
    }
    return plain;
}

// from_chars reads unsigned decimal only: a sign, trailing text ("12x" stops at x) or a value over
// 4294967295 (out of range) gives nothing; the empty check rejects "".
std::optional<std::uint32_t> number(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

using Setter = std::function<bool(JobSettings&, const std::string&)>;

// A number (or a switch: any number other than 0 is on) of one group of the settings.
template <typename Group, typename Field>
Setter numberInto(Group JobSettings::*group, Field Group::*field) {
    // A false result makes parseJobSettings report the line as not a number.
    return [group, field](JobSettings& settings, const std::string& value) {
        const auto parsed = number(value);
        if (!parsed) {
            return false;
        }
        if constexpr (std::is_same_v<Field, bool>) {
            // Any nonzero value turns a switch on: "2" gives true.
            settings.*group.*field = *parsed != 0;
        } else {
            settings.*group.*field = *parsed;
        }
        return true;
    };
}

// Text fields take any value and reach only the PDF group.
Setter textInto(std::string PdfJobSettings::*field) {
    return [field](JobSettings& settings, const std::string& value) {
        settings.pdf.*field = value;
        return true;
    };
}

// Built once on first call; the keys view string literals, so they stay valid. A repeated key
// overwrites, except "note", which appends.
const std::map<std::string_view, Setter>& setters() {
    using P = PdfJobSettings;
    using C = ConverterJobSettings;
    constexpr auto pdf = &JobSettings::pdf;
    constexpr auto converter = &JobSettings::converter;
    static const std::map<std::string_view, Setter> table{
        {"pdf.enabled", numberInto(pdf, &P::enabled)},
        {"pdf.multipage", numberInto(pdf, &P::multipage)},
        {"pdf.page-layout", numberInto(pdf, &P::pageLayout)},
        {"pdf.page-mode", numberInto(pdf, &P::pageMode)},
        {"pdf.grayscale", numberInto(pdf, &P::grayscale)},
        {"pdf.black-and-white", numberInto(pdf, &P::blackAndWhite)},
        {"pdf.security", numberInto(pdf, &P::security)},
        {"pdf.encryption-level", numberInto(pdf, &P::encryptionLevel)},
        {"pdf.user-password-enabled", numberInto(pdf, &P::userPasswordEnabled)},
        {"pdf.user-password", textInto(&P::userPassword)},
        {"pdf.owner-password-enabled", numberInto(pdf, &P::ownerPasswordEnabled)},
        {"pdf.owner-password", textInto(&P::ownerPassword)},
        {"pdf.allow-printing", numberInto(pdf, &P::allowPrinting)},
        {"pdf.allow-copying", numberInto(pdf, &P::allowCopying)},
        {"pdf.allow-changing", numberInto(pdf, &P::allowChanging)},
        {"pdf.allow-commenting", numberInto(pdf, &P::allowCommenting)},
        {"pdf.title", textInto(&P::title)},
        {"pdf.author", textInto(&P::author)},
        {"pdf.subject", textInto(&P::subject)},
        {"pdf.keywords", textInto(&P::keywords)},
        {"pdf.producer", textInto(&P::producer)},
        {"pdf.creator", textInto(&P::creator)},
        {"converter.pages-per-sheet", numberInto(converter, &C::pagesPerSheet)},
        {"converter.draw-borders", numberInto(converter, &C::drawBorders)},
        {"converter.threads", numberInto(converter, &C::threads)},
        {"converter.show-progress", numberInto(converter, &C::showProgress)},
        {"note",
         [](JobSettings& settings, const std::string& value) {
             settings.notes.push_back(value);
             return true;
         }},
    };
    return table;
}

} // namespace

// Only the first "=" splits a line, so a value may hold "="; the key is compared as written,
// without trimming. A text with only the first line gives the default settings.
std::optional<JobSettings> parseJobSettings(std::string_view text, std::string& error) {
    JobSettings settings;
    const std::vector<std::string_view> lines = linesOf(text);
    for (size_t lineNumber = 1; lineNumber <= lines.size(); ++lineNumber) {
        const std::string_view line = lines[lineNumber - 1];
        const std::string where = "line " + std::to_string(lineNumber) + " of the settings file";
        if (lineNumber == 1) {
            if (line != kJobSettingsFirstLine) {
                error =
                    "the settings file does not begin with \"" + std::string(kJobSettingsFirstLine) + "\"";
                return std::nullopt;
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = where + " is not key=value";
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, equals);
        // Unknown keys are still unescaped, so a bad escape fails the file even where the key
        // would be passed over.
        const auto value = unescape(line.substr(equals + 1));
        if (!value) {
            error = where + " (" + std::string(key) + ") has a backslash that is not \\\\, \\n or \\r";
            return std::nullopt;
        }
        const auto setter = setters().find(key);
        // A key missing from the table is passed over, keeping the default.
        if (setter != setters().end() && !setter->second(settings, *value)) {
            error = where + ": " + std::string(key) + " is not an unsigned number";
            return std::nullopt;
        }
    }
    // Only an empty text reaches here with no lines.
    if (lines.empty()) {
        error = "the settings file is empty";
        return std::nullopt;
    }
    return settings;
}

} // namespace backend
