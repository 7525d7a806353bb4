// The settings window's work on the spool folder: waiting jobs, discarded jobs, old leftover files.
#pragma once

#include <string>

namespace window {

// The number of job description files (*.INI) in the folder; 0 when there is none or no folder.
[[nodiscard]] int countWaitingJobs(const std::string& spoolFolder);

} // namespace window
