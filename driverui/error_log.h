// The plug-in's error log: one record per failed system call, appended to "c:/tmp/log" when that
// folder exists.
#pragma once

#include <windows.h>

#include <source_location>

namespace lumo_internal {

// Appends one record; may change the thread's last error (callers restore theirs).
void logError(const char* sourceFile, unsigned line, const char* message, DWORD errorCode);

// Logs the failure at the caller's source location, then leaves errorCode as the last error again.
void logFailure(const char* message, DWORD errorCode,
                std::source_location where = std::source_location::current());

} // namespace lumo_internal
