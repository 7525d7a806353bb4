// The driver settings of the job writer, read with the plug-in's own settings model: current
// user first, then local machine, for this process's user, without INI overrides.
#include "drivercore/jobwriter/driver_settings_read.h"

#include <memory>

#include "driverui/driver_settings.h"
#include "platform/text.h"

namespace drivercore {

namespace {

constexpr DWORD kUserThenMachine = lumo::kCurrentUser | lumo::kLocalMachine;

// The root key text is read in the ANSI code page.
std::wstring rootKeyPath(const std::string& rootKey) {
    return platform::widen(rootKey, CP_ACP);
}

} // namespace

std::optional<PostConverterSettings> loadPostConverterSettings(const std::string& rootKey) {
    // The records carry several kilobytes of text fields: kept off the stack.
    const auto record = std::make_unique<lumo::ApplicationSettings>();
    // Each record is loaded for the current session, and only a few of its fields are copied out
    // below.
    if (!lumo::loadApplicationSettings(lumo::kPostconverter, *record, kUserThenMachine, rootKeyPath(rootKey),
                                       lumo::kCurrentSession, L"")) {
        return std::nullopt;
    }
    // Only the enabled flag, both forms of the executable and the transfer mode are copied; the
    // record is freed when the function returns.
    PostConverterSettings settings;
    settings.enabled = record->enabled;
    settings.executable = record->executableFile;
    settings.expandedExecutable = record->expandedExecutableFile;
    settings.transferMode = record->transferMode;
    return settings;
}

bool pdfConverterEnabled(const std::string& rootKey) {
    const auto record = std::make_unique<lumo::PdfSettings>();
    // With &&, enabled is read only from a record that has loaded.
    return lumo::loadPdfSettings(*record, kUserThenMachine, rootKeyPath(rootKey), L"") &&
           record->enabled != 0;
}

OutputDirectory loadOutputDirectory(const std::string& rootKey) {
    const auto record = std::make_unique<lumo::ConverterSettings>();
    if (!lumo::loadConverterSettings(*record, kUserThenMachine, rootKeyPath(rootKey), lumo::kCurrentSession,
                                     L"")) {
        // The result is empty both when the group cannot be loaded and when the directory is not
        // set.
        return {};
    }
    // Both the stored path and its expanded form are handed on.
    return OutputDirectory{record->outputDirectory, record->expandedOutputDirectory};
}

std::optional<EmfOutputSettings> loadEmfOutputSettings(const std::string& rootKey) {
    const auto record = std::make_unique<lumo::EmfSettings>();
    if (!lumo::loadEmfSettings(*record, kUserThenMachine, rootKeyPath(rootKey), L"")) {
        return std::nullopt;
    }
    EmfOutputSettings settings;
    // keepCopies follows "Enabled" alone.
    settings.keepCopies = record->enabled != 0;
    // Line widths are set only with both flags on; otherwise lines keeps its default, which has no
    // bounds.
    if (record->enabled != 0 && record->normalizeLines != 0) {
        settings.lines = LineWidths{record->thinLineWidth, record->thickLineWidth};
    }
    return settings;
}

} // namespace drivercore
