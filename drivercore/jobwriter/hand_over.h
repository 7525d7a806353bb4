// Handing a complete job to the post-converter the driver settings name, or saying why not.
#pragma once

#include <string>

#include "drivercore/jobwriter/job_report.h"
#include "platform/system.h"

namespace drivercore {

// Starts "Application\Postconverter" of the driver settings under `rootKey` with `report.jobFile` when
// it is on and takes the job on its command line (transfer mode 0); fills the report's command line,
// or its note (post-converter off) or its error with kNotStarted. The job stays in the spool folder
// either way.
void handOver(const std::string& rootKey, platform::System& system, JobReport& report);

// Why the post-converter the driver settings name for a job started on the command line cannot run:
// its program is not there. Empty when it is there, or when it is off or takes jobs another way
// (handOver then says so).
[[nodiscard]] std::string missingPostConverter(const std::string& rootKey);

} // namespace drivercore
