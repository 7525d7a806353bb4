// Multi-printer playback: the pages of one job played on each target printer in slot order.
#include "engine/playback.h"

namespace engine {

void PlayOnPrinter(EngineContext&, const std::string&, int, int, int, const DOCINFOA&, int,
                   const std::string&, const std::string&) {}

void playOnTargets(EngineContext&, const TargetPrinters&, int, const DOCINFOA&, int, const std::string&,
                   const std::string&) {}

} // namespace engine
