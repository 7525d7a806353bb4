// Loading the conversion's settings groups, their defaults when a group cannot be loaded.
#include "drivercore/jobwriter/job_settings.h"

#include "drivercore/jobwriter/job_report.h"
#include "platform/text.h"

namespace drivercore {

namespace {

// One mask holds both scopes, and each load reads the current user's values over the local
// machine's.
constexpr DWORD kUserThenMachine = lumo::kCurrentUser | lumo::kLocalMachine;

} // namespace

// For example, page "PDF", group "Converter\\PDF" and error 2 give: the settings of the PDF page
// ("Converter\PDF") cannot be read (<system text for 2>): the job takes their defaults.
std::string defaultsNote(const char* page, const char* group, platform::System& system, DWORD error) {
    std::string note = "the settings of the ";
    note.append(page)
        .append(" page (\"")
        .append(group)
        .append("\") cannot be read (")
        .append(errorReason(system, error))
        .append("): the job takes their defaults");
    return note;
}

std::unique_ptr<lumo::PdfSettings> defaultPdfSettings() {
    // Fields not set below keep the values of a record made by make_unique with no arguments.
    auto record = std::make_unique<lumo::PdfSettings>();
    record->multipage = 1;
    record->imageQuality = 80;
    return record;
}

std::unique_ptr<lumo::ConverterSettings> defaultConverterSettings() {
    auto record = std::make_unique<lumo::ConverterSettings>();
    record->enabled = 1;
    record->threads = 1;
    record->showProgress = 1;
    record->pagesPerSheet = 1;
    return record;
}

// Each group is loaded and falls back on its own, so one failed group leaves the other's loaded
// values in place.
JobSettings loadJobSettings(const std::string& rootKey, platform::System& system) {
    const std::wstring root = platform::widen(rootKey, CP_ACP);
    JobSettings settings;
    settings.pdf = std::make_unique<lumo::PdfSettings>();
    // The empty last argument gives no INI overrides.
    if (!lumo::loadPdfSettings(*settings.pdf, kUserThenMachine, root, L"")) {
        // GetLastError is read as an argument, before defaultsNote runs. The ANSI note is turned
        // into UTF-8 because JobSettings keeps its notes in UTF-8.
        settings.notes.push_back(utf8OfAnsi(defaultsNote("PDF", "Converter\\PDF", system, ::GetLastError())));
        // The failed load's record is replaced whole, not patched.
        settings.pdf = defaultPdfSettings();
    }
    settings.converter = std::make_unique<lumo::ConverterSettings>();
    if (!lumo::loadConverterSettings(*settings.converter, kUserThenMachine, root, lumo::kCurrentSession,
                                     L"")) {
        settings.notes.push_back(
            utf8OfAnsi(defaultsNote("Converter", "Converter", system, ::GetLastError())));
        settings.converter = defaultConverterSettings();
    }
    return settings;
}

} // namespace drivercore
