// The settings window's work on the spool folder: waiting jobs, discarded jobs, old leftover files.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace window {

// The number of job description files (*.INI) in the folder; 0 when there is none or no folder.
[[nodiscard]] int countWaitingJobs(const std::wstring& spoolFolder);

// The kinds of spool files in the order they are deleted.
enum class SpoolFileKind { Pages, Pdf, JobDescription };

// Deletes every *.emf, then every *.pdf, then every *.ini of the folder; stops at the first file that
// cannot be deleted and names its kind (the later files stay). The files of a job that an engine run
// prints (settings/printing_job.h) stay: that job is no longer waiting.
[[nodiscard]] std::optional<SpoolFileKind> deleteSpoolFiles(const std::wstring& spoolFolder);

// The folder of a program file's path followed by "Output": where the program's spool folder lies.
[[nodiscard]] std::wstring spoolFolderBesideProgram(const std::wstring& programPath);

// The files of the folder created more than two whole days before `now` (local time), counting from the
// creation date at `now`'s time of day. Files that cannot be opened without sharing (in use, folders)
// are passed over. Nothing when the folder cannot be listed.
[[nodiscard]] std::optional<std::vector<std::wstring>> oldWorkingFiles(const std::wstring& folder,
                                                                       const std::tm& now);

// The path in the form the wide file functions accept beyond MAX_PATH characters.
[[nodiscard]] std::wstring longPathForm(const std::wstring& path);

} // namespace window
