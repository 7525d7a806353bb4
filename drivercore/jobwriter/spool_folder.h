// Where a job goes: the converter's "Output Directory" when the user set one, otherwise the spool
// folder of the installation that the registry names; either must be a folder that takes new files.
#pragma once

#include <optional>
#include <string>

#include "platform/system.h"

namespace drivercore {

// `Output` of the "Installation Directory" under HKEY_LOCAL_MACHINE\<rootKey>, when that folder exists;
// otherwise nothing, with what is missing in `error`.
[[nodiscard]] std::optional<std::string> findSpoolFolder(const std::string& rootKey, std::string& error);

// "Output Directory" of the group "Converter": as stored and with its environment references expanded
// for this user (both empty when it is not set).
struct OutputDirectory {
    std::wstring stored;
    std::wstring expanded;
};

// The folder the job's spool files are written to: `output.expanded` when it is not empty, otherwise
// findSpoolFolder's. The folder must exist and take a new file (a probe file is made there and removed
// again); nothing otherwise, with a message naming the folder (and the Converter page's setting) in
// `error`. The result is ANSI, as the job's files are named for the print engine.
[[nodiscard]] std::optional<std::string> findJobFolder(const std::string& rootKey,
                                                       const OutputDirectory& output,
                                                       platform::System& system, std::string& error);

} // namespace drivercore
