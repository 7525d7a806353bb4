// The files of one job in the spool folder. Each is written under a staging name (".tmp" appended,
// which neither "*.ini", "*.emf" nor "*.pdf" matches) and renamed only when all are complete, the job
// description file last: the engine and the settings window never see a half-written job, and a
// failure removes everything this job wrote.
#pragma once

#include <windows.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace drivercore {

class JobFiles {
public:
    JobFiles(std::string spoolFolder, std::string baseName);
    JobFiles(const JobFiles&) = delete;
    JobFiles& operator=(const JobFiles&) = delete;
    // Removes every file of the job unless it was committed.
    ~JobFiles();

    // Final names: <spool>\<base>_p001.emf ..., <spool>\<base>.pdf, <spool>\<base>.ini
    [[nodiscard]] std::string pagePath(size_t pageIndex) const;
    [[nodiscard]] std::string pdfPath() const;
    [[nodiscard]] std::string jobPath() const;
    [[nodiscard]] static std::string stagingPath(const std::string& finalPath) { return finalPath + ".tmp"; }

    // Registers a file (by its final name) before it is written under its staging name, which is
    // cleared of any leftover.
    void add(const std::string& finalPath);
    // Renames every staged file to its final name, the job description file last; on failure removes
    // them all and gives the error. The same as placeContent() and then placeJobFile().
    [[nodiscard]] DWORD commit();
    // Renames every staged file but the job description file to its final name; on failure removes
    // them all and gives the error. The job does not count as waiting yet: it has no "*.ini".
    [[nodiscard]] DWORD placeContent();
    // Renames the job description file, the last of the job; on failure removes them all.
    [[nodiscard]] DWORD placeJobFile();
    // After placeContent(): the first file of the job that is gone (a page or the PDF under its final
    // name, or the job description file under its staging name), as the user's discarding of waiting
    // jobs or a hook may remove them; nothing when every one is there.
    [[nodiscard]] std::optional<std::string> firstMissing() const;

private:
    // Renames one staged file; on failure removes them all and keeps the error as the last error.
    bool place(const std::string& file);
    void removeAll();

    std::string spoolFolder_;
    std::string baseName_;
    std::vector<std::string> files_; // final names, the job description file among them
    bool committed_ = false;
};

// A job base name made up for a job: "TND" and the local time, then the process id.
[[nodiscard]] std::string newJobBaseName(const std::tm& now, DWORD processId);
// Letters, digits, "-" and "_" only, 1 to 64 of them: a name that stays inside the spool folder.
[[nodiscard]] bool isSafeBaseName(const std::string& name);
// Whether a job of that base name is in the spool folder already: its job description file, PDF or a
// page file.
[[nodiscard]] bool jobNameTaken(const std::string& spoolFolder, const std::string& baseName);
// The requested base name when no job of that name is in the spool folder; without a request one made
// up, with "-2", "-3" ... appended while that is taken. Nothing, with the reason in `error`, otherwise.
[[nodiscard]] std::optional<std::string> chooseJobBaseName(const std::string& spoolFolder,
                                                           const std::string& requested, const std::tm& now,
                                                           DWORD processId, std::string& error);

} // namespace drivercore
