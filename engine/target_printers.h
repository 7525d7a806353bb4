// The target printers of a job: the enabled printer slots of the settings file, and their count.
#pragma once

#include <array>
#include <string>

#include "engine/engine_context.h"
#include "settings/saved_properties.h"

namespace engine {

struct TargetPrinters {
    std::array<int, 10> available{};     // "Available1" ... "Available10" as read
    std::array<std::string, 10> names{}; // not empty exactly for the target printers; a name longer
                                         // than 127 characters keeps its 128th, so that it is never
                                         // taken for another printer's
    int targetCount = 0;                 // the number of target printers
    int availableSum = 0;                // the number of enabled slots
    int pdfSwitch = 0;                   // "PDF File" "yes"
    // Each target printer's saved properties as they stood when the job's settings were taken
    // (readSavedPropertiesOfTargets); not used until then.
    std::array<settings::SavedProperties, 10> savedProperties{};
};

[[nodiscard]] TargetPrinters LoadTargetPrinters(EngineContext& context, const std::string& settingsFile);

// Reads the saved properties of every target printer now (switch and file, from the settings file's
// folder), so that the job keeps them whatever replaces the files while it prints.
void readSavedPropertiesOfTargets(TargetPrinters& targets, const std::string& settingsFile);

// The target count read again from the settings file; 1 after a message when the path is not found.
[[nodiscard]] int CountTargetPrinters(EngineContext& context);

} // namespace engine
