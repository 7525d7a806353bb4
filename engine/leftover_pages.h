// The page files that no printer consumed: removed after the dispatch when this job is the only one waiting.
#pragma once

#include <string>

#include "engine/engine_context.h"

namespace engine {

// When the settings file now names no target printer and exactly one job description file waits in
// the folder Output beside the engine program, every *.emf in the job description file's folder is
// deleted; the first file that cannot be deleted is reported and ends the deletion.
void removeLeftoverPages(EngineContext& context, const std::string& jobFile);

} // namespace engine
