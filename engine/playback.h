// Multi-printer playback: the target printers of the settings file and the pages played on each.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "engine/engine_context.h"

namespace engine {

struct TargetPrinters {
    std::array<int, 10> available{};      // "Available1" ... "Available10" as read
    std::array<std::string, 10> names{};  // non-empty exactly for the target printers
    int targetCount = 0;                  // sum of the "Available" values of the target printers
    int availableSum = 0;                 // sum of all ten "Available" values
    int pdfSwitch = 0;                    // "PDF File" "yes"
};

[[nodiscard]] TargetPrinters LoadTargetPrinters(EngineContext& context, const std::string& settingsFile);

// Plays every page on printer `printer` (slot index 0 ... 9); `remaining` is the number of target
// printers after it (0: this printer deletes the page files).
void PlayOnPrinter(EngineContext& context, const std::string& printer, int slotIndex, int remaining, int pageCount,
                   const DOCINFOA& docInfo, int paperCode, const std::string& jobFile,
                   const std::string& settingsFile);

// The target count read again from the settings file; 1 after a message when the path is not found.
[[nodiscard]] int CountTargetPrinters(EngineContext& context);

// Dispatch: every target printer in slot order, then the leftover page files.
void playOnTargets(EngineContext& context, const TargetPrinters& targets, int pageCount, const DOCINFOA& docInfo,
                   int paperCode, const std::string& jobFile, const std::string& settingsFile);

} // namespace engine
