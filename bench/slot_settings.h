// The settings a benchmark's programs read: printer slots filled with given printers and notes, their
// current defaults saved as their properties when asked, the default group current, no PDF, no
// interactive mode, no log.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Writes Tandi.ini (and _Prop0 ... when asked) into the settings folder; empty, or what went wrong.
[[nodiscard]] std::string writeSlotSettings(const std::string& settingsFolder,
                                            const std::vector<std::string>& printers, bool savedProperties);

} // namespace bench
