// One program run by a benchmark: its time from start to end, its peak working set, and whatever went
// wrong (a message box it showed, its exit code, running past the limit).
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

namespace bench {

struct ChildRun {
    double milliseconds = 0;   // from CreateProcess to the process's end
    SIZE_T peakWorkingSet = 0; // bytes, as last seen while it ran
    std::string failure;       // empty when it ended by itself with exit code 0 and showed no box
};

// Starts the command line and waits for its end within the limit; a program still running then is
// killed. A message box it shows is closed and counts as a failure.
[[nodiscard]] ChildRun runChild(const std::string& commandLine, std::chrono::milliseconds limit);

} // namespace bench
