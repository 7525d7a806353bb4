// "Save to EMF" of the EMF page: the user keeps a copy of every EMF page of each job in the folder
// "Tandora EMF" of the user's Documents folder, named as the spool's page files (the job's base name
// holds its date and time, so the copies sort by it). A copy that cannot be made costs the job nothing
// but a note, and leaves no part of a copy behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace drivercore {

inline constexpr wchar_t kEmfCopyFolderName[] = L"Tandora EMF";

// <the user's Documents folder>\Tandora EMF; nothing, with the reason, when the system names no
// Documents folder.
[[nodiscard]] std::optional<std::wstring> emfCopyFolder(platform::System& system, std::string& error);

// The copies of one job. Until keep(), they go again with the holder: a job that is not written leaves
// no copies of its pages.
class EmfCopies {
public:
    EmfCopies() = default;
    EmfCopies(const EmfCopies&) = delete;
    EmfCopies& operator=(const EmfCopies&) = delete;
    ~EmfCopies();

    // Copies each page file `sources[i]` to `folder`\`names[i]` (the folder made when missing), each
    // under a staging name first. On the first failure the copies made so far are removed and the note
    // says what failed (ANSI text); nothing when every copy is made. A file of a copy's name in the folder
    // is the user's and is never replaced: that copy fails.
    [[nodiscard]] std::optional<std::string> make(const std::wstring& folder,
                                                  const std::vector<std::string>& sources,
                                                  const std::vector<std::string>& names,
                                                  platform::System& system);
    void keep() { kept_ = true; }
    [[nodiscard]] const std::vector<std::wstring>& files() const { return files_; }

private:
    void removeAll();

    std::vector<std::wstring> files_;
    bool kept_ = false;
};

// The copies of a job's staged page files (`pagePaths` are their final names in the spool folder, each
// staged as JobFiles::stagingPath says) in emfCopyFolder(); the note when they cannot be made.
[[nodiscard]] std::optional<std::string>
copyStagedPages(EmfCopies& copies, const std::vector<std::string>& pagePaths, platform::System& system);

} // namespace drivercore
