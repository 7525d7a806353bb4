// Copying a job's EMF pages for the user.
#include "drivercore/jobwriter/emf_copies.h"

#include <windows.h>
#include <shlobj.h>

#include <array>

#include "drivercore/jobwriter/job_files.h"
#include "drivercore/jobwriter/job_report.h"
#include "platform/text.h"

namespace drivercore {

namespace {

// The system's sentence without its full stop, as the note goes on after it.
std::string noteOf(const std::string& what, platform::System& system, DWORD error) {
    // Only one trailing full stop goes, and a reason of just "." is kept: "Access is denied."
    // becomes "Access is denied".
    std::string reason = errorReason(system, error);
    if (reason.size() > 1 && reason.back() == '.') {
        reason.pop_back();
    }
    return what + ": " + reason + "; the job prints without its EMF copies (\"Save to EMF\" on the EMF page)";
}

} // namespace

std::optional<std::wstring> emfCopyFolder(platform::System& system, std::string& error) {
    std::array<wchar_t, MAX_PATH> documents{};
    const HRESULT result =
        ::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents.data());
    // A success that leaves the buffer empty counts as a failure too; the HRESULT is passed on as
    // the error code.
    if (FAILED(result) || documents[0] == L'\0') {
        error = noteOf("the system names no Documents folder for this user", system, DWORD(result));
        return std::nullopt;
    }
    // A Documents folder of "C:\Users\a\Documents" gives "C:\Users\a\Documents\Tandora EMF".
    return std::wstring(documents.data()) + L"\\" + kEmfCopyFolderName;
}

EmfCopies::~EmfCopies() {
    // Without keep(), every copy this holder made is deleted when the holder goes.
    if (!kept_) {
        removeAll();
    }
}

std::optional<std::string> EmfCopies::make(const std::wstring& folder,
                                           const std::vector<std::string>& sources,
                                           const std::vector<std::string>& names, platform::System& system) {
    const std::string folderName = platform::narrow(folder, CP_ACP);
    // CreateDirectoryW also fails when the folder already exists, so the attributes decide. An
    // existing directory is used, a file of that name fails as ERROR_ALREADY_EXISTS, and any other
    // case reports the original error.
    if (!::CreateDirectoryW(folder.c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return noteOf("cannot make the folder " + folderName + " for the job's EMF copies", system,
                          attributes == INVALID_FILE_ATTRIBUTES ? error : ERROR_ALREADY_EXISTS);
        }
    }
    // Pairs are taken up to the length of the shorter of the two lists.
    for (size_t i = 0; i < sources.size() && i < names.size(); ++i) {
        const std::wstring copy = folder + L"\\" + platform::widen(names[i], CP_ACP);
        // The page is copied under the ".tmp" name and then renamed, so a copy that breaks off
        // never has the final name. The rename has no replace flag, so it fails when the final
        // name already exists.
        const std::wstring staging = copy + L".tmp";
        const std::wstring source = platform::widen(sources[i], CP_ACP);
        // A copy that exists already is the user's: it is never replaced.
        if (!::CopyFileW(source.c_str(), staging.c_str(), FALSE) ||
            !::MoveFileExW(staging.c_str(), copy.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = ::GetLastError();
            ::DeleteFileW(staging.c_str());
            // removeAll deletes every copy this holder recorded, from earlier calls as well, so
            // the job leaves none behind.
            removeAll();
            return noteOf("cannot copy the page " + names[i] + " to " + folderName, system, error);
        }
        // A copy is recorded only once it has its final name, so removeAll never deletes a file
        // that was the user's.
        files_.push_back(copy);
    }
    return std::nullopt;
}

std::optional<std::string> copyStagedPages(EmfCopies& copies, const std::vector<std::string>& pagePaths,
                                           platform::System& system) {
    std::string error;
    const auto folder = emfCopyFolder(system, error);
    if (!folder) {
        return error;
    }
    std::vector<std::string> sources;
    std::vector<std::string> names;
    for (const std::string& page : pagePaths) {
        // Each copy is made from the staged file but takes the page's final name.
        sources.push_back(JobFiles::stagingPath(page));
        // The name is what follows the last backslash. Without a backslash, npos + 1 is 0, so the
        // whole path is the name.
        names.push_back(page.substr(page.find_last_of('\\') + 1));
    }
    return copies.make(*folder, sources, names, system);
}

void EmfCopies::removeAll() {
    for (const std::wstring& file : files_) {
        ::DeleteFileW(file.c_str());
    }
    // The list is cleared so that a later removeAll, or the destructor, deletes nothing twice.
    files_.clear();
}

} // namespace drivercore
