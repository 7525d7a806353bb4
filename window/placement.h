// The main window's placement as the placement file keeps it: ten integers joined by colons.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace window {

// Applied only when all ten numbers are there; each may be decimal, 0x hexadecimal or 0-led octal.
[[nodiscard]] std::optional<WINDOWPLACEMENT> parsePlacement(const std::string& text);

// flags, showCmd, minimum position, maximum position, normal rectangle, in decimal.
[[nodiscard]] std::string formatPlacement(const WINDOWPLACEMENT& placement);

} // namespace window
