// The few driver settings the driver core acts on: the post-converter it starts for each job, whether
// the PDF converter is on, where the job goes and what becomes of its EMF pages. The plug-in's settings model
// is the one reader of these values, so that what the Application and PDF pages save is what the job writer
// and the submitter do.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "drivercore/jobwriter/line_widths.h"
#include "drivercore/jobwriter/spool_folder.h"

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

// "Output Directory" of "Converter"; empty when it is not set or the group cannot be loaded.
[[nodiscard]] OutputDirectory loadOutputDirectory(const std::string& rootKey);

// Group "Converter\EMF": copies of the pages for the user ("Enabled", the page's "Save to EMF") and the
// line normalisation, which the page offers only with both "Enabled" and "Normalize lines" on.
struct EmfOutputSettings {
    bool keepCopies = false;
    LineWidths lines; // no bounds when normalisation is off
};

// Nothing when the group cannot be loaded (the last error says why).
[[nodiscard]] std::optional<EmfOutputSettings> loadEmfOutputSettings(const std::string& rootKey);

} // namespace drivercore
