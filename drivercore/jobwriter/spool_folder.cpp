// Finding the spool folder through the installation directory.
#include "drivercore/jobwriter/spool_folder.h"

#include <windows.h>

#include "settings/locations.h"

namespace drivercore {

namespace {

bool isFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

std::optional<std::string> findSpoolFolder(const std::string& rootKey, std::string& error) {
    const std::string installation = settings::installationDirectory(rootKey.c_str());
    if (installation.empty()) {
        error = "Tandora is not installed: HKEY_LOCAL_MACHINE\\" + rootKey + " has no \"" +
                settings::kInstallationValue + "\"";
        return std::nullopt;
    }
    std::string spool = settings::spoolFolder(installation);
    if (!isFolder(spool)) {
        error = "the spool folder " + spool + " does not exist";
        return std::nullopt;
    }
    return spool;
}

} // namespace drivercore
