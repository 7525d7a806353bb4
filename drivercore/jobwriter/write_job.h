// The job writer's whole run for one job: the manifest of the converted job in, the spool files of the
// job out, then the post-converter started as the driver settings say.
#pragma once

#include <string>

#include "drivercore/jobwriter/job_report.h"
#include "platform/system.h"

namespace drivercore {

// `rootKey` is the driver settings' and installation's key under HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE (tests use one of their own). Never leaves a part of a job in the spool folder and
// never touches the manifest's own files.
[[nodiscard]] JobReport writeJobFromManifest(const std::wstring& manifestPath, const std::string& rootKey,
                                             platform::System& system);

} // namespace drivercore
