// `TndJobWriter --prepare DOCUMENT SETTINGS`, the job writer's run before the backend converts a job:
// the conversion's settings loaded, the job's folder checked (so that a job that could not be written
// later is held before its conversion), the settings file written for the backend, then the
// pre-processor run with the document.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drivercore/jobwriter/hooks.h"
#include "drivercore/jobwriter/job_report.h"
#include "platform/system.h"

namespace drivercore {

struct PrepareReport {
    int exitCode = kSubmitted;      // kSubmitted, kBadInput, kNotInstalled or kNotWritten
    std::string error;              // UTF-8: why the settings file was not written
    std::vector<std::string> notes; // UTF-8: what the user should know, also in the settings file
};

using HookRunner = std::function<HookOutcome(HookStage, const std::string& rootKey, const std::wstring& path,
                                             platform::System& system)>;

// `settingsPath` appears complete or not at all: it is written under its name with ".tmp" appended and
// renamed when the pre-processor has run and its note is in. Nothing is written and the pre-processor
// is not run when the document is missing or the job's folder is unusable.
[[nodiscard]] PrepareReport prepareJob(const std::wstring& document, const std::wstring& settingsPath,
                                       const std::string& rootKey, platform::System& system,
                                       const HookRunner& runHookOf = runHook);

// Every note as a line "note: TEXT" on stdout; the error as one line "<program>: <error>" on stderr.
void printPrepareReport(const PrepareReport& report, const char* program);

} // namespace drivercore
