// Emptying the spool folder when the user discarded the waiting jobs, and the deletion of page files
// that it shares with playback.
#pragma once

#include <string>

#include "engine/engine_context.h"

namespace engine {

// Deletes every "*.emf" of the folder, searching afresh after each deletion. At the first file that
// cannot be deleted it shows "Cannot delete EMF files in ..." and gives up: false.
[[nodiscard]] bool deleteEmfFiles(EngineContext& context, const std::string& folder);

// Deletes the page files, the PDFs and the job description files of the folder (asking the user to
// acknowledge each job description file first), then resets "Print Job" "Cancel" to "0". A page or job
// description file that cannot be deleted ends it with a message and false; the cancel flag then stays
// set so that the next run cleans again. A PDF that cannot be deleted (a viewer holds it open) is left
// where it is, silently, and the others are still deleted.
[[nodiscard]] bool spoolCleanup(EngineContext& context, const std::string& folder);

} // namespace engine
