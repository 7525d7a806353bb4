// Multi-printer playback: the pages of one job played on each target printer in slot order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "engine/target_printers.h"

namespace engine {

// Plays every page on printer `printer` (slot index 0 ... 9) with its saved properties (as the job's
// start read them) or its defaults, adjusted to the job's paper; `remaining` is the number of target
// printers after it (0: this printer deletes each page file once played). `pageFiles`: the job
// description file's page entries, read once for all printers. A failure is shown and ends the playback
// on this printer only. `paperCode` is the job's paper as the main flow read it; the device mode takes
// the paper that playback reads again from the job description file, with its own default.
void PlayOnPrinter(EngineContext& context, const std::string& printer, int slotIndex, int remaining,
                   int pageCount, const DOCINFOA& docInfo, int paperCode, const std::string& jobFile,
                   const std::string& settingsFile, const std::vector<std::string>& pageFiles,
                   const settings::SavedProperties& saved);

// Dispatch: every target printer in slot order, then the leftover page files.
void playOnTargets(EngineContext& context, const TargetPrinters& targets, int pageCount,
                   const DOCINFOA& docInfo, int paperCode, const std::string& jobFile,
                   const std::string& settingsFile);

} // namespace engine
