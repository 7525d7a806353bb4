// Where a job goes: the spool folder of the installation that the registry names.
#pragma once

#include <optional>
#include <string>

namespace drivercore {

// `Output` of the "Installation Directory" under HKEY_LOCAL_MACHINE\<rootKey>, when that folder exists;
// otherwise nothing, with what is missing in `error`.
[[nodiscard]] std::optional<std::string> findSpoolFolder(const std::string& rootKey, std::string& error);

} // namespace drivercore
