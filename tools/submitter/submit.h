// One job submitted as the virtual printer's core submits it: pages as EMF files, the PDF when the
// PDF converter is on, the job description file, then the post-converter started for it.
#pragma once

#include <set>
#include <string>

#include "drivercore/jobwriter/job_report.h"
#include "platform/system.h"
#include "settings/settings_keys.h"

namespace submitter {

struct SubmitOptions {
    std::string documentFile;  // a text file; empty for the built-in sample
    std::wstring documentName; // empty: the file's name, or the sample's
    std::string paper = "A4";
    int copies = 1;
    std::set<int> landscapePages; // of a text file, numbered from 1
    enum class Pdf { AsConfigured, Always, Never } pdf = Pdf::AsConfigured;
    std::string registryRoot = settings::kInstallationKey; // under HKLM and HKCU
    std::string jobName;                                   // base name of the job's files; empty: made up
};

// Exit codes as drivercore::ExitCode; kBadInput also for an unusable command line.
using SubmitReport = drivercore::JobReport;

[[nodiscard]] SubmitReport submitJob(const SubmitOptions& options, platform::System& system);

} // namespace submitter
