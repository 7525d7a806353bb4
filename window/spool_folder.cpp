// The settings window's work on the spool folder: waiting jobs, discarded jobs, old leftover files.
#include "window/spool_folder.h"

#include <windows.h>

#include <array>
#include <set>

#include "platform/scoped.h"
#include "settings/printing_job.h"

namespace window {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr long kOldAfterDays = 2;

bool isFolder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Calls `visit` with each entry of the folder that matches the pattern; false when the search cannot
// start (no such folder, or nothing matches).
template <typename Visit>
bool forEachEntry(const std::wstring& folder, const wchar_t* pattern, Visit visit) {
    WIN32_FIND_DATAW entry{};
    platform::ScopedFind find(::FindFirstFileW(longPathForm(folder + L"\\" + pattern).c_str(), &entry));
    if (!find) {
        return false;
    }
    do {
        visit(entry);
    } while (::FindNextFileW(find.get(), &entry));
    return true;
}

// File names as the file system compares them: letter case does not count.
std::wstring foldedName(std::wstring name) {
    ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

std::wstring fileNameOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// The job description file, its pages (as it names them) and its PDF, by their folded file names.
void addFilesOfJob(const std::wstring& jobFile, std::set<std::wstring>& names) {
    names.insert(foldedName(fileNameOf(jobFile)));
    names.insert(foldedName(fileNameOf(jobFile.substr(0, jobFile.find_last_of(L'.')) + L".pdf")));
    const UINT pages = ::GetPrivateProfileIntW(L"EMF", L"Count", 0, jobFile.c_str());
    for (UINT page = 0; page < pages; ++page) {
        std::array<wchar_t, MAX_PATH> path{};
        const std::wstring key = L"File" + std::to_wstring(page);
        if (::GetPrivateProfileStringW(L"EMF", key.c_str(), L"", path.data(), static_cast<DWORD>(path.size()),
                                       jobFile.c_str()) > 0) {
            names.insert(foldedName(fileNameOf(path.data())));
        }
    }
}

// The files of the jobs that engine runs print now (each run marks its job from the hand-over until it
// has deleted the job description file).
std::set<std::wstring> filesOfJobsInPrint(const std::wstring& folder) {
    std::set<std::wstring> names;
    (void)forEachEntry(folder, L"*.ini", [&](const WIN32_FIND_DATAW& entry) {
        if (!isFolder(entry) && settings::jobIsPrinting(entry.cFileName)) {
            addFilesOfJob(folder + L"\\" + entry.cFileName, names);
        }
    });
    return names;
}

// The first file (not folder) that matches and is not kept; a new search each time, so that a deletion
// never disturbs an enumeration under way.
std::optional<std::wstring> firstFile(const std::wstring& folder, const wchar_t* pattern,
                                      const std::set<std::wstring>& kept = {}) {
    std::optional<std::wstring> found;
    (void)forEachEntry(folder, pattern, [&](const WIN32_FIND_DATAW& entry) {
        if (!found && !isFolder(entry) && !kept.contains(foldedName(entry.cFileName))) {
            found = folder + L"\\" + entry.cFileName;
        }
    });
    return found;
}

[[nodiscard]] bool deleteAll(const std::wstring& folder, const wchar_t* pattern,
                             const std::set<std::wstring>& kept) {
    while (const auto file = firstFile(folder, pattern, kept)) {
        if (!::DeleteFileW(longPathForm(*file).c_str())) {
            return false;
        }
    }
    return true;
}

// The file's creation date in local time; nothing when the file cannot be opened for reading without
// sharing it (a folder, or a file that another program holds open).
std::optional<SYSTEMTIME> localCreationDate(const std::wstring& path) {
    platform::ScopedFile file(::CreateFileW(longPathForm(path).c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    FILETIME created{};
    FILETIME localCreated{};
    SYSTEMTIME date{};
    if (!::GetFileTime(file.get(), &created, nullptr, nullptr) ||
        !::FileTimeToLocalFileTime(&created, &localCreated) ||
        !::FileTimeToSystemTime(&localCreated, &date)) {
        return std::nullopt;
    }
    return date;
}

// Whole days (fraction dropped) from the creation date at now's time of day until now.
long daysSince(const SYSTEMTIME& createdOn, std::tm now) {
    std::tm then = now;
    then.tm_year = createdOn.wYear - 1900;
    then.tm_mon = createdOn.wMonth - 1;
    then.tm_mday = createdOn.wDay;
    then.tm_isdst = -1;
    now.tm_isdst = -1;
    const std::time_t thenSeconds = std::mktime(&then);
    const std::time_t nowSeconds = std::mktime(&now);
    if (thenSeconds == -1 || nowSeconds == -1) {
        return 0;
    }
    return static_cast<long>(std::difftime(nowSeconds, thenSeconds) / kSecondsPerDay);
}

} // namespace

int countWaitingJobs(const std::wstring& spoolFolder) {
    int count = 0;
    (void)forEachEntry(spoolFolder, L"*.INI", [&](const WIN32_FIND_DATAW& entry) {
        if (!isFolder(entry)) {
            ++count;
        }
    });
    return count;
}

std::optional<SpoolFileKind> deleteSpoolFiles(const std::wstring& spoolFolder) {
    const std::set<std::wstring> inPrint = filesOfJobsInPrint(spoolFolder);
    if (!deleteAll(spoolFolder, L"*.emf", inPrint)) {
        return SpoolFileKind::Pages;
    }
    if (!deleteAll(spoolFolder, L"*.pdf", inPrint)) {
        return SpoolFileKind::Pdf;
    }
    if (!deleteAll(spoolFolder, L"*.ini", inPrint)) {
        return SpoolFileKind::JobDescription;
    }
    return std::nullopt;
}

std::wstring spoolFolderBesideProgram(const std::wstring& programPath) {
    const size_t separator = programPath.find_last_of(L"\\/");
    const std::wstring folder =
        separator == std::wstring::npos ? std::wstring() : programPath.substr(0, separator + 1);
    return folder + L"Output";
}

std::optional<std::vector<std::wstring>> oldWorkingFiles(const std::wstring& folder, const std::tm& now) {
    std::vector<std::wstring> names;
    const bool listed = forEachEntry(folder, L"*.*", [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    });
    // A folder without entries (a drive's root has not even "." and "..") is no missing folder.
    if (!listed && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return std::nullopt;
    }
    std::vector<std::wstring> old;
    for (const auto& name : names) {
        const std::wstring path = folder + L"\\" + name;
        const auto created = localCreationDate(path);
        if (created && daysSince(*created, now) > kOldAfterDays) {
            old.push_back(path);
        }
    }
    return old;
}

std::wstring longPathForm(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\")) {
        return path;
    }
    if (path.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + path.substr(2);
    }
    return L"\\\\?\\" + path;
}

} // namespace window
