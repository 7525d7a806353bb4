// The paper check of playback: the printer's paper names, codes and sizes are read, and a failure to
// read them is reported; playback goes on either way.
#pragma once

#include <windows.h>

#include "engine/engine_context.h"

namespace engine {

// GetPrinter level 5 for the name and port to query, then DeviceCapabilities with DC_PAPERNAMES,
// DC_PAPERS and DC_PAPERSIZE. A printer without papers is no error.
void checkPapers(EngineContext& context, HANDLE printer);

} // namespace engine
