// A program's start, tried again when Wine lost it before it ran.
#include "platform/process_start.h"

namespace platform {

namespace {

constexpr DWORD kStartRetryPause = 200; // milliseconds

} // namespace

BOOL startProgramKeepingLostStarts(System& system, LPSTR commandLine, LPCSTR currentDirectory,
                                   STARTUPINFOA& startup, PROCESS_INFORMATION& process) {
    // attempt starts at 1, so with kProgramStartAttempts at 3 the third lost start ends the loop;
    // the two returns are its only exits.
    for (int attempt = 1;; ++attempt) {
        if (system.CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, currentDirectory,
                                  &startup, &process)) {
            return TRUE;
        }
        // Read before Sleep or SetLastError can run, so the code tested and handed back is the one
        // this start left.
        const DWORD error = ::GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == kProgramStartAttempts) {
            ::SetLastError(error);
            return FALSE;
        }
        system.Sleep(kStartRetryPause);
        ::SetLastError(error);
    }
}

} // namespace platform
