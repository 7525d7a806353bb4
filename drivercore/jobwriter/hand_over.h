// Handing a complete job to the post-converter the driver settings name, or saying why not.
#pragma once

#include <string>

#include "drivercore/jobwriter/job_report.h"
#include "platform/system.h"

namespace drivercore {

// Hands `report.jobFile` to "Application\Postconverter" of the driver settings under `rootKey` when it
// is on, the way its transfer mode says; fills the report's command line (command line mode), or a
// note (post-converter off), or its error with kNotStarted. The job stays in the spool folder either
// way.
void handOver(const std::string& rootKey, platform::System& system, JobReport& report);

// Why the post-converter the driver settings name for a job started on the command line cannot run:
// its program is not there. Empty when it is there, or when it is off or takes jobs another way
// (handOver then says so).
[[nodiscard]] std::string missingPostConverter(const std::string& rootKey);

} // namespace drivercore
