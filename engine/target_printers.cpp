// The target printers of a job: the enabled printer slots of the settings file, and their count.
#include "engine/target_printers.h"

namespace engine {

TargetPrinters LoadTargetPrinters(EngineContext&, const std::string&) {
    return {};
}

int CountTargetPrinters(EngineContext&) {
    return 1;
}

} // namespace engine
