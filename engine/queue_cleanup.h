// Removing the finished job from the virtual printer's queue, where the driver leaves it as printed.
#pragma once

#include "engine/engine_context.h"

namespace engine {

inline constexpr char kVirtualPrinterName[] = "Tandora";

// Cancels the first job of the virtual printer's queue when it belongs to the current user and its
// status is exactly "printed". Silent: a queue that cannot be opened or is empty is left alone.
void cancelPrintedQueueJob(EngineContext& context);

} // namespace engine
