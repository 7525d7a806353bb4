// The two settings groups the backend's conversion follows ("Converter\PDF" and "Converter"), loaded
// with the plug-in's own settings model; a group that cannot be loaded takes the defaults of the model's
// value tables, and a note says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driverui/driver_settings.h"
#include "platform/system.h"

namespace drivercore {

struct JobSettings {
    // The records carry several kilobytes of text fields: kept off the stack.
    std::unique_ptr<lumo::PdfSettings> pdf;
    std::unique_ptr<lumo::ConverterSettings> converter;
    std::vector<std::string> notes; // UTF-8, one for each group that fell back to its defaults
};

// The values a group takes when none of them is stored: the model's defaults (a failed load leaves its
// record cleared instead, which would switch the converter off and put no pages on a sheet).
[[nodiscard]] std::unique_ptr<lumo::PdfSettings> defaultPdfSettings();
[[nodiscard]] std::unique_ptr<lumo::ConverterSettings> defaultConverterSettings();

// The note for a group that cannot be loaded: "the settings of the <page> page ("<group>") cannot be
// read (<reason>): the job takes their defaults", in ANSI like every report of the job writer.
[[nodiscard]] std::string defaultsNote(const char* page, const char* group, platform::System& system,
                                       DWORD error);

// Current user over local machine, for this process's user, no INI overrides.
[[nodiscard]] JobSettings loadJobSettings(const std::string& rootKey, platform::System& system);

} // namespace drivercore
