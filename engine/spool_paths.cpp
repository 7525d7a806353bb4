// Where a job's files lie: the folder of a file, and whether a page file lies beside the job file.
#include "engine/spool_paths.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace engine {

namespace {

std::optional<std::string> fullPath(const std::string& path) {
    // The first call asks for the size only, terminator included.
    const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::vector<char> buffer(needed + 1, '\0');
    const DWORD length = ::GetFullPathNameA(path.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
    // A result that fills the buffer means the path changed between the two calls; it is refused.
    if (length == 0 || length >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), length);
}

} // namespace

std::string folderOf(const std::string& path) {
    // "C:\\spool\\job.ini" gives "C:\\spool"; "job.ini" gives ".".
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

bool besideJobFile(const std::string& file, const std::string& jobFile) {
    // The trailing separator makes both paths resolve as folders and end alike before they are
    // compared.
    const auto fileFolder = fullPath(folderOf(file) + "\\");
    const auto jobFolder = fullPath(folderOf(jobFile) + "\\");
    // A bare page name never counts as beside the job file, even when the current folder is the
    // spool folder.
    return fileFolder && jobFolder && file.find_last_of("\\/") != std::string::npos &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fileFolder->c_str(), -1, jobFolder->c_str(),
                            -1) == CSTR_EQUAL;
}

} // namespace engine
