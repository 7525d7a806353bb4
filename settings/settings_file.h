// The readings of the settings file that both programs make, each with its own default.
#pragma once

#include <string>

#include "settings/locations.h"

namespace settings {

// "Printers" "Available"n: the engine takes a missing key as off, the window as on.
[[nodiscard]] int readAvailable(const std::string& settingsFile, int slot, Program reader);

// "PDF File" "yes" (the window spells it "Yes"; the key is the same): PDF output on.
[[nodiscard]] int readPdfSwitch(const std::string& settingsFile, Program reader);

// "Interactive Mode" "Enable".
[[nodiscard]] int readInteractive(const std::string& settingsFile);

} // namespace settings
