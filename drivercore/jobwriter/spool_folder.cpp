// Finding the folder of a job's spool files and making sure it takes them.
#include "drivercore/jobwriter/spool_folder.h"

#include <windows.h>

#include "drivercore/jobwriter/job_report.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/locations.h"

namespace drivercore {

namespace {

bool isFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A drive ("C:\...") or a network share ("\\server\..."): anything else would depend on where the
// program happens to run.
bool isFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
    return drive || share;
}

// Without trailing separators, which would double in the job's file names; a drive's root keeps its own.
std::wstring withoutTrailingSeparators(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    return path;
}

// Error 0 when a file can be made in `folder` and removed again, as the job's files will be.
DWORD probeFolder(const std::string& folder) {
    const std::string probe = folder + "\\~tnd-probe-" + std::to_string(::GetCurrentProcessId()) + ".tmp";
    platform::ScopedFile file(::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!file) {
        return ::GetLastError();
    }
    file.reset();
    return ::DeleteFileA(probe.c_str()) ? ERROR_SUCCESS : ::GetLastError();
}

std::optional<std::string> usable(const std::string& folder, const std::string& description,
                                  platform::System& system, std::string& error) {
    const DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = description + " does not exist";
        return std::nullopt;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = description + " is a file, not a folder";
        return std::nullopt;
    }
    if (const DWORD probe = probeFolder(folder); probe != ERROR_SUCCESS) {
        error = description + " does not take new files: " + errorReason(system, probe);
        return std::nullopt;
    }
    return folder;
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

std::optional<std::string> findJobFolder(const std::string& rootKey, const OutputDirectory& output,
                                         platform::System& system, std::string& error) {
    if (output.expanded.empty()) {
        const auto spool = findSpoolFolder(rootKey, error);
        return spool ? usable(*spool, "the spool folder " + *spool, system, error) : std::nullopt;
    }
    const std::wstring folder = withoutTrailingSeparators(output.expanded);
    const std::string name = platform::narrow(folder, CP_ACP);
    std::string description = "the output folder " + name + " (\"Output Directory\" on the Converter page";
    if (output.stored != output.expanded) {
        description.append(": ").append(platform::narrow(output.stored, CP_ACP));
    }
    description += ")";
    if (!isFullPath(folder)) {
        error = description + " is not a full path";
        return std::nullopt;
    }
    // The print engine finds the job's pages by their ANSI names.
    if (platform::widen(name, CP_ACP) != folder) {
        error = description + " has characters that the system's code page cannot name";
        return std::nullopt;
    }
    return usable(name, description, system, error);
}

} // namespace drivercore
