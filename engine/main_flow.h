// One run of the print engine for one job, from the language choice to the final notification.
#pragma once

#include "engine/engine_context.h"

namespace engine {

// The whole main flow; the result is the program's exit code (0 or 1).
[[nodiscard]] int runEngine(EngineContext& context);

} // namespace engine
