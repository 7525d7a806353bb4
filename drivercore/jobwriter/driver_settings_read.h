// The few driver settings the driver core acts on: the post-converter it starts for each job and
// whether the PDF converter is on. The plug-in's settings model is the one reader of these values, so
// that what the Application and PDF pages save is what the job writer and the submitter do.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace drivercore {

// Group "Application\Postconverter".
struct PostConverterSettings {
    DWORD enabled = 0;
    std::wstring executable;         // as stored
    std::wstring expandedExecutable; // environment references expanded for this user
    DWORD transferMode = 0;          // 0 command line, 1 WM_COPYDATA, 3 named pipe
};

// Nothing when the group cannot be loaded (the driver core then starts nothing).
[[nodiscard]] std::optional<PostConverterSettings> loadPostConverterSettings(const std::string& rootKey);

// "Converter\PDF" "Enabled"; false when the group cannot be loaded.
[[nodiscard]] bool pdfConverterEnabled(const std::string& rootKey);

} // namespace drivercore
