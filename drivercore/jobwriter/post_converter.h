// Starting the post-converter (the print engine, as installed) with the job description file.
#pragma once

#include <windows.h>

#include <string>

#include "platform/system.h"

namespace drivercore {

// The command line: the program quoted, then the job description file's path, quoted when it has a
// blank, as its only argument.
[[nodiscard]] std::string postConverterCommandLine(const std::string& program, const std::string& jobFile);

// CreateProcess without waiting for the program; ERROR_SUCCESS or the error. A start lost by the
// system before the program ran (ERROR_INTERNAL_ERROR) is tried again, three starts in all.
[[nodiscard]] DWORD startPostConverter(platform::System& system, const std::string& program,
                                       const std::string& jobFile);

} // namespace drivercore
