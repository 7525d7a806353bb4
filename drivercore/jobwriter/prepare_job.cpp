// The job writer's run before a job's conversion.
#include "drivercore/jobwriter/prepare_job.h"

#include <windows.h>

#include <cstdio>
#include <optional>

#include "drivercore/jobwriter/job_settings.h"
#include "drivercore/jobwriter/settings_file.h"
#include "drivercore/jobwriter/spool_folder.h"
#include "platform/scoped.h"
#include "platform/text.h"

namespace drivercore {

namespace {

std::string utf8Of(const std::wstring& text) {
    return platform::narrow(text, CP_UTF8);
}

// The report keeps no notes; a caller that has already gathered notes moves them into it
// afterwards, as the failures after the pre-processor do.
PrepareReport refused(int exitCode, std::string error) {
    PrepareReport report;
    report.exitCode = exitCode;
    report.error = std::move(error);
    return report;
}

// ERROR_SUCCESS when `path` holds exactly `bytes` (made or replaced).
DWORD writeFileBytes(const std::wstring& path, const std::string& bytes) {
    // Share mode 0 with CREATE_ALWAYS truncates any earlier staging file, so the second write
    // after the pre-processor's note replaces the first write's bytes instead of adding to them.
    platform::ScopedFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return ::GetLastError();
    }
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr)) {
        return ::GetLastError();
    }
    // A write that reports success but stores fewer bytes than asked is treated as a full disk.
    if (written != bytes.size()) {
        return ERROR_DISK_FULL;
    }
    // The holder gives up the handle first, so a failing close is reported as the result and the
    // handle is not closed a second time.
    return ::CloseHandle(file.release()) ? ERROR_SUCCESS : ::GetLastError();
}

} // namespace

PrepareReport prepareJob(const std::wstring& document, const std::wstring& settingsPath,
                         const std::string& rootKey, platform::System& system, const HookRunner& runHookOf) {
    // A missing path or a folder refuses the job before any settings are loaded, so no file is
    // written and no hook runs.
    const DWORD attributes = ::GetFileAttributesW(document.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return refused(kBadInput,
                       "the job's document " + utf8Of(document) +
                           (attributes == INVALID_FILE_ATTRIBUTES ? " does not exist" : " is a folder"));
    }
    JobSettings settings = loadJobSettings(rootKey, system);
    std::string error;
    const OutputDirectory output{settings.converter->outputDirectory,
                                 settings.converter->expandedOutputDirectory};
    // Only whether a usable folder is found matters here; the folder's path is not kept.
    if (!findJobFolder(rootKey, output, system, error)) {
        return refused(kNotInstalled, utf8OfAnsi(error));
    }

    const std::wstring staging = settingsPath + L".tmp";
    // Writes the settings with the notes gathered so far. On failure it deletes the staging file
    // so that no partial copy is left behind. It runs once before the pre-processor and again only
    // when the pre-processor adds a note.
    const auto write = [&]() -> std::optional<PrepareReport> {
        const DWORD result =
            writeFileBytes(staging, formatSettingsFile(*settings.pdf, *settings.converter, settings.notes));
        if (result == ERROR_SUCCESS) {
            return std::nullopt;
        }
        ::DeleteFileW(staging.c_str());
        return refused(kNotWritten, "cannot write the settings file " + utf8Of(staging) + ": " +
                                        utf8OfAnsi(errorReason(system, result)));
    };
    // Written before the pre-processor runs, so that a job whose settings cannot be written is held
    // before anything of it has been done.
    if (auto failure = write()) {
        return std::move(*failure);
    }
    const HookOutcome preprocessor = runHookOf(HookStage::Preprocessor, rootKey, document, system);
    // A failed pre-processor that said nothing still gets a note. A pre-processor that succeeds
    // silently leaves the first write as it is, so no rewrite is needed.
    if (!preprocessor.note.empty() || preprocessor.result == HookOutcome::Result::Failed) {
        settings.notes.push_back(preprocessor.note.empty() ? "the pre-processor failed"
                                                           : utf8OfAnsi(oneLine(preprocessor.note)));
        if (auto failure = write()) {
            failure->notes = std::move(settings.notes);
            return std::move(*failure);
        }
    }
    // The rename is the only step that makes `settingsPath` appear; with write-through, it is on
    // disk before the call returns.
    if (!::MoveFileExW(staging.c_str(), settingsPath.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD result = ::GetLastError();
        ::DeleteFileW(staging.c_str());
        // The pre-processor has run: what it said still reaches the user.
        PrepareReport failure =
            refused(kNotWritten, "cannot give the settings file its name " + utf8Of(settingsPath) + ": " +
                                     utf8OfAnsi(errorReason(system, result)));
        failure.notes = std::move(settings.notes);
        return failure;
    }
    PrepareReport report;
    report.notes = std::move(settings.notes);
    return report;
}

void printPrepareReport(const PrepareReport& report, const char* program) {
    for (const std::string& note : report.notes) {
        std::printf("note: %s\n", oneLine(note).c_str());
    }
    // Stdout is flushed before stderr is written, so the notes come out before the error when both
    // streams go to the same place.
    std::fflush(stdout);
    if (!report.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, oneLine(report.error).c_str());
        std::fflush(stderr);
    }
}

} // namespace drivercore
