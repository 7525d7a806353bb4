// Writing the job description file and committing the job.
#include "drivercore/jobwriter/finish_job.h"

#include <windows.h>

#include "drivercore/jobwriter/job_report.h"

namespace drivercore {

std::optional<std::string> finishJob(JobFiles& files, const JobDescription& job, platform::System& system) {
    files.add(files.jobPath());
    if (!writeJobDescription(JobFiles::stagingPath(files.jobPath()), job)) {
        return "cannot write the job description file " + files.jobPath() + ": " +
               errorReason(system, ::GetLastError());
    }
    if (const DWORD error = files.commit(); error != ERROR_SUCCESS) {
        return "cannot give the job's files their names in " + files.jobPath() + ": " +
               errorReason(system, error);
    }
    return std::nullopt;
}

} // namespace drivercore
