// Starting a program through the system seam, with a start that Wine lost tried again.
#pragma once

#include <windows.h>

#include "platform/system.h"

namespace platform {

// Starts of a program in all when Wine loses the new process while it sets it up.
inline constexpr int kProgramStartAttempts = 3;

// CreateProcessA (no application name, no inherited handles, no flags, the caller's environment) of the
// command line in `currentDirectory` (none: the caller's). Wine now and then loses a new process while it
// is being set up and reports ERROR_INTERNAL_ERROR; the program itself never ran, so it is started again,
// 200 ms later, three starts in all. Any other failure ends at once. TRUE, or FALSE with the last error
// of the last start.
BOOL startProgramKeepingLostStarts(System& system, LPSTR commandLine, LPCSTR currentDirectory,
                                   STARTUPINFOA& startup, PROCESS_INFORMATION& process);

} // namespace platform
