// Telling the settings window that the number of waiting jobs changed.
#pragma once

#include "engine/engine_context.h"

namespace engine {

// Finds the settings window by its title in the run's language, brings it forward without activating
// it, flashes it and sends it WM_JOBCOUNT. Without such a window the calls have no effect.
void NotifySettingsWindow(EngineContext& context);

} // namespace engine
