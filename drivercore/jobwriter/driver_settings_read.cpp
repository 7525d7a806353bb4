// The post-converter and PDF converter settings, read with the plug-in's own settings model: current
// user first, then local machine, for this process's user, without INI overrides.
#include "drivercore/jobwriter/driver_settings_read.h"

#include <memory>

#include "driverui/driver_settings.h"
#include "platform/text.h"

namespace drivercore {

namespace {

constexpr DWORD kUserThenMachine = lumo::kCurrentUser | lumo::kLocalMachine;

std::wstring rootKeyPath(const std::string& rootKey) {
    return platform::widen(rootKey, CP_ACP);
}

} // namespace

std::optional<PostConverterSettings> loadPostConverterSettings(const std::string& rootKey) {
    // The records carry several kilobytes of text fields: kept off the stack.
    const auto record = std::make_unique<lumo::ApplicationSettings>();
    if (!lumo::loadApplicationSettings(lumo::kPostconverter, *record, kUserThenMachine, rootKeyPath(rootKey),
                                       lumo::kCurrentSession, L"")) {
        return std::nullopt;
    }
    PostConverterSettings settings;
    settings.enabled = record->enabled;
    settings.executable = record->executableFile;
    settings.expandedExecutable = record->expandedExecutableFile;
    settings.transferMode = record->transferMode;
    return settings;
}

bool pdfConverterEnabled(const std::string& rootKey) {
    const auto record = std::make_unique<lumo::PdfSettings>();
    return lumo::loadPdfSettings(*record, kUserThenMachine, rootKeyPath(rootKey), L"") &&
           record->enabled != 0;
}

} // namespace drivercore
