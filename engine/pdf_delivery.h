// PDF delivery: the job's PDF moved into the user's PDF folder under the naming rule, or discarded.
#pragma once

#include <string>

#include "engine/engine_context.h"

namespace engine {

void DeliverPdf(EngineContext& context, const std::string& documentName, int pageCount,
                const std::string& jobFile, const std::string& settingsFile);

} // namespace engine
