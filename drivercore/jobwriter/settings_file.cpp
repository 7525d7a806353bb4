// Formatting the settings file from the loaded records.
#include "drivercore/jobwriter/settings_file.h"

#include <cwchar>

#include "platform/text.h"

namespace drivercore {

namespace {

// Builds the file's text: the first line on construction, then one escaped "key=value" line per
// call in call order.
class Lines {
public:
    Lines() { text_.append(kSettingsFileFirstLine).append("\n"); }

    void number(const char* key, DWORD value) { add(key, std::to_string(value)); }

    // A text field of a record: up to its terminating zero, in UTF-8.
    template <size_t N>
    void text(const char* key, const wchar_t (&field)[N]) {
        // `wcsnlen` stops at N, so a field that fills its array without a terminating zero is
        // still read only within the array.
        add(key, platform::narrow(std::wstring_view(field, ::wcsnlen(field, N)), CP_UTF8));
    }

    void add(const char* key, std::string_view utf8) {
        text_.append(key).append("=").append(escapeSettingsValue(utf8)).append("\n");
    }

    // Moves the text out, leaving the object with no defined text, so it is called once, at the
    // end.
    [[nodiscard]] std::string take() { return std::move(text_); }

private:
    std::string text_;
};

} // namespace

std::string escapeSettingsValue(std::string_view utf8) {
    std::string escaped;
    // Most values need no escaping, so the input's size is usually the final size.
    escaped.reserve(utf8.size());
    // For example, a value `C:\x` followed by a line feed becomes `C:\\x\n` on one line. Other
    // characters, '=' included, pass through unchanged.
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

// The keys come in a fixed order, and every key is written whatever its value.
std::string formatSettingsFile(const lumo::PdfSettings& pdf, const lumo::ConverterSettings& converter,
                               const std::vector<std::string>& notes) {
    Lines lines;
    lines.number("pdf.enabled", pdf.enabled);
    lines.number("pdf.multipage", pdf.multipage);
    lines.number("pdf.page-layout", pdf.pageLayout);
    lines.number("pdf.page-mode", pdf.pageMode);
    lines.number("pdf.grayscale", pdf.grayscale);
    lines.number("pdf.black-and-white", pdf.blackAndWhite);
    lines.number("pdf.security", pdf.securityEnabled);
    lines.number("pdf.encryption-level", pdf.encryptionLevel);
    lines.number("pdf.user-password-enabled", pdf.userPasswordEnabled);
    lines.text("pdf.user-password", pdf.userPassword);
    lines.number("pdf.owner-password-enabled", pdf.ownerPasswordEnabled);
    lines.text("pdf.owner-password", pdf.ownerPassword);
    lines.number("pdf.allow-printing", pdf.allowPrinting);
    lines.number("pdf.allow-copying", pdf.allowCopying);
    lines.number("pdf.allow-changing", pdf.allowChanging);
    lines.number("pdf.allow-commenting", pdf.allowCommenting);
    lines.text("pdf.title", pdf.title);
    lines.text("pdf.author", pdf.author);
    lines.text("pdf.subject", pdf.subject);
    lines.text("pdf.keywords", pdf.keywords);
    lines.text("pdf.producer", pdf.producer);
    lines.text("pdf.creator", pdf.creator);
    lines.number("converter.pages-per-sheet", converter.pagesPerSheet);
    lines.number("converter.draw-borders", converter.drawBorders);
    lines.number("converter.threads", converter.threads);
    lines.number("converter.show-progress", converter.showProgress);
    // Each note becomes its own "note" line after all the settings, in the given order; escaping
    // keeps a note with line breaks on one line.
    for (const std::string& note : notes) {
        lines.add("note", note);
    }
    return lines.take();
}

} // namespace drivercore
