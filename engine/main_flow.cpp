// One run of the print engine for one job, from the language choice to the final notification.
#include "engine/main_flow.h"

namespace engine {

int runEngine(EngineContext&) {
    return 0;
}

} // namespace engine
