// Starting the programs the driver settings name (the post-converter, which is the print engine as
// installed, and the other application hooks): their command line and a start that Wine cannot lose.
#pragma once

#include <windows.h>

#include <string>

#include "platform/system.h"

namespace drivercore {

// The command line: the program quoted, then the job description file's path, quoted when it has a
// blank, as its only argument.
[[nodiscard]] std::string postConverterCommandLine(const std::string& program, const std::string& jobFile);

// CreateProcess of `commandLine` with the program's own folder as its current folder, without waiting
// for the program; ERROR_SUCCESS or the error. A start lost by the system before the program ran
// (ERROR_INTERNAL_ERROR) is tried again, three starts in all. `process`, when given, receives the
// process handle; it is closed otherwise.
[[nodiscard]] DWORD startProgram(platform::System& system, const std::string& program,
                                 std::string commandLine, platform::ScopedSystemHandle* process = nullptr);

} // namespace drivercore
