// Interactive mode: the job is handed to the settings window and waits there until the user prints
// it or discards the waiting jobs.
#pragma once

#include <string>

#include "engine/claimed_job.h"
#include "engine/engine_context.h"

namespace engine {

enum class HandOff {
    Print,            // the user released the job (or the window was not there to hold it)
    Discarded,        // the user discarded the waiting jobs: the spool folder has been emptied
    JobGone,          // the job's file was gone when its turn came: discarded while the run waited
    WindowNotStarted, // the settings window could not be started: the job stays in the spool folder
};

// Starts the settings window from the installation directory, gives it 2000 ms to take the hand-over
// mutex, waits for that mutex, and then follows the user's choice in "Print Job" "Cancel". A job let
// through is claimed before the mutex goes back to the window.
[[nodiscard]] HandOff handOffToSettingsWindow(EngineContext& context, const std::string& settingsFile,
                                              ClaimedJob& job);

// The settings window's command line: its program in the installation directory, quoted.
[[nodiscard]] std::string settingsWindowCommandLine(const std::string& installationDirectory);

} // namespace engine
