// Multi-printer playback: the target printers of the settings file and the pages played on each.
#include "engine/playback.h"

namespace engine {

TargetPrinters LoadTargetPrinters(EngineContext&, const std::string&) { return {}; }

void PlayOnPrinter(EngineContext&, const std::string&, int, int, int, const DOCINFOA&, int, const std::string&,
                   const std::string&) {}

int CountTargetPrinters(EngineContext&) { return 1; }

void playOnTargets(EngineContext&, const TargetPrinters&, int, const DOCINFOA&, int, const std::string&,
                   const std::string&) {}

} // namespace engine
