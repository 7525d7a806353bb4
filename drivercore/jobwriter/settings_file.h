// The settings file that `TndJobWriter --prepare` leaves for the backend: the conversion's settings as
// UTF-8 text, one "key=value" a line, every key present, then the notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driverui/driver_settings.h"

namespace drivercore {

inline constexpr std::string_view kSettingsFileFirstLine = "tandora-settings 1";

// A value on one line: "\" becomes "\\", a line feed "\n", a carriage return "\r".
[[nodiscard]] std::string escapeSettingsValue(std::string_view utf8);

// The whole file; `notes` are UTF-8.
[[nodiscard]] std::string formatSettingsFile(const lumo::PdfSettings& pdf,
                                             const lumo::ConverterSettings& converter,
                                             const std::vector<std::string>& notes);

} // namespace drivercore
