// Staging, committing and rolling back the files of one job in the spool folder.
#include "drivercore/jobwriter/job_files.h"

#include <cstdio>

#include "platform/scoped.h"

namespace drivercore {

// Only stores the names; nothing in the spool folder is touched until add().
JobFiles::JobFiles(std::string spoolFolder, std::string baseName)
    : spoolFolder_(std::move(spoolFolder)), baseName_(std::move(baseName)) {}

// Any return before placeJobFile succeeds, including a failed step in finishJob, removes every
// file of the job under either name.
JobFiles::~JobFiles() {
    if (!committed_) {
        removeAll();
    }
}

std::string JobFiles::pagePath(size_t pageIndex) const {
    char suffix[32];
    // The page number is one-based and padded to three digits: index 0 gives `_p001.emf`, and
    // index 999 gives `_p1000.emf`.
    std::snprintf(suffix, sizeof(suffix), "_p%03zu.emf", pageIndex + 1);
    return spoolFolder_ + "\\" + baseName_ + suffix;
}

std::string JobFiles::pdfPath() const {
    return spoolFolder_ + "\\" + baseName_ + ".pdf";
}

std::string JobFiles::jobPath() const {
    return spoolFolder_ + "\\" + baseName_ + ".ini";
}

// Callers write under stagingPath(finalPath). Recording the final path lets placing, checking and
// removal find both names.
void JobFiles::add(const std::string& finalPath) {
    // A staging file of this name can only be the leftover of an interrupted submission.
    ::DeleteFileA(stagingPath(finalPath).c_str());
    files_.push_back(finalPath);
}

DWORD JobFiles::commit() {
    const DWORD error = placeContent();
    // The same order as finishJob: content first, the job description file last.
    return error != ERROR_SUCCESS ? error : placeJobFile();
}

DWORD JobFiles::placeContent() {
    for (const std::string& file : files_) {
        // The job description file is skipped here, so placeJobFile can place it last. A failed
        // rename has already removed every file through place().
        if (file != jobPath() && !place(file)) {
            return ::GetLastError();
        }
    }
    return ERROR_SUCCESS;
}

DWORD JobFiles::placeJobFile() {
    // The job description file goes last: from then on the job counts as waiting.
    if (!place(jobPath())) {
        return ::GetLastError();
    }
    committed_ = true;
    return ERROR_SUCCESS;
}

bool JobFiles::place(const std::string& file) {
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when the final name already exists.
    // MOVEFILE_WRITE_THROUGH returns only once the move is flushed to disk.
    if (::MoveFileExA(stagingPath(file).c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    const DWORD error = ::GetLastError();
    removeAll();
    ::SetLastError(error);
    return false;
}

std::optional<std::string> JobFiles::firstMissing() const {
    for (const std::string& file : files_) {
        // The job description file is still under its staging name until placeJobFile, while the
        // other files have final names. This check therefore fits only between placeContent and
        // placeJobFile, where finishJob calls it.
        const std::string path = file == jobPath() ? stagingPath(file) : file;
        if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return path;
        }
    }
    return std::nullopt;
}

void JobFiles::removeAll() {
    // Whichever of its two names a file has by now; the job description file goes first, so that a
    // job never looks complete while its pages are being removed.
    ::DeleteFileA(jobPath().c_str());
    ::DeleteFileA(stagingPath(jobPath()).c_str());
    // Pages and the PDF go after the job description file, each under both of its names, since a
    // failure may strike before or after its rename.
    for (const std::string& file : files_) {
        ::DeleteFileA(stagingPath(file).c_str());
        ::DeleteFileA(file.c_str());
    }
}

std::string newJobBaseName(const std::tm& local, DWORD processId) {
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The process id tells apart
    // submissions made in the same second, and the result passes isSafeBaseName.
    std::snprintf(name, sizeof(name), "TND%04d%02d%02d%02d%02d%02d_%lu", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, processId);
    return name;
}

// Allows 1 to 64 letters, digits, '-' and '_' only, so a name cannot carry path separators, dots
// or wildcards into paths or find patterns.
bool isSafeBaseName(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (const char c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        if (!safe) {
            return false;
        }
    }
    return true;
}

bool jobNameTaken(const std::string& spoolFolder, const std::string& baseName) {
    // Only final names are looked for; `_p*.emf` matches a page of any number.
    for (const char* pattern : {".ini", ".pdf", "_p*.emf"}) {
        WIN32_FIND_DATAA entry{};
        const platform::ScopedFind find(
            ::FindFirstFileA((spoolFolder + "\\" + baseName + pattern).c_str(), &entry));
        if (find.valid()) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> chooseJobBaseName(const std::string& spoolFolder, const std::string& requested,
                                             const std::tm& now, DWORD processId, std::string& error) {
    // A requested name is used as given or refused when taken; no numbered variant is tried for
    // it.
    if (!requested.empty()) {
        if (jobNameTaken(spoolFolder, requested)) {
            error = "a job named " + requested + " is in the spool folder " + spoolFolder + " already";
            return std::nullopt;
        }
        return requested;
    }
    const std::string base = newJobBaseName(now, processId);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        // Variants run base, base-2 and so on up to base-100: when base and base-2 are taken,
        // base-3 is returned.
        std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (!jobNameTaken(spoolFolder, candidate)) {
            return candidate;
        }
    }
    error = "no free job name in the spool folder " + spoolFolder;
    return std::nullopt;
}

} // namespace drivercore
