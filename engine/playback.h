// Multi-printer playback: the pages of one job played on each target printer in slot order.
#pragma once

#include <windows.h>

#include <string>

#include "engine/engine_context.h"
#include "engine/target_printers.h"

namespace engine {

// Plays every page on printer `printer` (slot index 0 ... 9); `remaining` is the number of target
// printers after it (0: this printer deletes the page files).
void PlayOnPrinter(EngineContext& context, const std::string& printer, int slotIndex, int remaining,
                   int pageCount, const DOCINFOA& docInfo, int paperCode, const std::string& jobFile,
                   const std::string& settingsFile);

// Dispatch: every target printer in slot order, then the leftover page files.
void playOnTargets(EngineContext& context, const TargetPrinters& targets, int pageCount,
                   const DOCINFOA& docInfo, int paperCode, const std::string& jobFile,
                   const std::string& settingsFile);

} // namespace engine
