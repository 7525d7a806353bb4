// The daily job log: one line per printer and per delivered PDF, when the log is switched on.
#pragma once

#include <string>

#include "engine/engine_context.h"

namespace engine {

enum class LogStatus { Ok = 0, Ng = 1 };

// Appends one line; false when nothing could be written (no caller uses the result).
bool writeJobLog(EngineContext& context, const std::string& document, const std::string& printer,
                 int pageCount, LogStatus status);

} // namespace engine
