// Writing the job description file, the pre-converter's look at the job, and committing the job.
#include "drivercore/jobwriter/finish_job.h"

#include <windows.h>

#include "drivercore/jobwriter/hooks.h"
#include "platform/text.h"

namespace drivercore {

std::optional<JobFault> finishJob(JobFiles& files, const JobDescription& job, const std::string& rootKey,
                                  platform::System& system, std::vector<std::string>& notes) {
    files.add(files.jobPath());
    const std::string staging = JobFiles::stagingPath(files.jobPath());
    if (!writeJobDescription(staging, job)) {
        return JobFault{kNotWritten, "cannot write the job description file " + files.jobPath() + ": " +
                                         errorReason(system, ::GetLastError())};
    }
    const auto cannotName = [&](DWORD error) {
        return JobFault{kNotWritten, "cannot give the job's files their names in " + files.jobPath() + ": " +
                                         errorReason(system, error)};
    };
    if (const DWORD error = files.placeContent(); error != ERROR_SUCCESS) {
        return cannotName(error);
    }
    // The pre-converter sees the job whole, pages and PDF under their names, and may change the job
    // description file; neither the engine nor the settings window sees the job before it has ended.
    const HookOutcome preconverter =
        runHook(HookStage::Preconverter, rootKey, platform::widen(staging, CP_ACP), system);
    if (!preconverter.note.empty()) {
        notes.push_back(preconverter.note);
    }
    // The user may discard the waiting jobs meanwhile (which removes every page and PDF of the spool
    // folder), or the pre-converter may have removed a file: such a job is not handed on.
    if (const auto gone = files.firstMissing()) {
        return JobFault{kDiscarded, "the job was discarded in the spool folder before it was complete (" +
                                        *gone + " is gone); nothing of it is left"};
    }
    if (const DWORD error = files.placeJobFile(); error != ERROR_SUCCESS) {
        return cannotName(error);
    }
    return std::nullopt;
}

} // namespace drivercore
