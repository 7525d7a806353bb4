// One job from its manifest to the started post-converter; every failure says what and why.
#include "drivercore/jobwriter/write_job.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "drivercore/jobwriter/driver_settings_read.h"
#include "drivercore/jobwriter/emf_copies.h"
#include "drivercore/jobwriter/finish_job.h"
#include "drivercore/jobwriter/hand_over.h"
#include "drivercore/jobwriter/job_files.h"
#include "drivercore/jobwriter/job_settings.h"
#include "drivercore/jobwriter/manifest.h"
#include "drivercore/jobwriter/page_emf.h"
#include "drivercore/jobwriter/spool_folder.h"
#include "drivercore/jobwriter/whole_file.h"
#include "platform/text.h"

namespace drivercore {

namespace {

// A read failure and a parse failure both come back as nothing, with `error` naming the manifest's
// path.
std::optional<Manifest> readManifest(const std::wstring& path, platform::System& system, std::string& error) {
    const std::string name = platform::narrow(path, CP_ACP);
    const auto text = readWholeFile(path);
    if (!text) {
        // The reason is taken from the last error that readWholeFile leaves set, so no call may
        // come between the two.
        error = "cannot read the job's manifest " + name + ": " + errorReason(system, ::GetLastError());
        return std::nullopt;
    }
    auto manifest = parseManifest(*text, error);
    if (!manifest) {
        // `error` holds the parser's own message here; it is rebuilt with the path in front of it.
        error = "the job's manifest " + name + " is not valid: " + error;
    }
    return manifest;
}

// What becomes of the job's EMF pages. A group in neither hive is all off, as the installation leaves
// it; one that cannot be read is all off with a note.
EmfOutputSettings emfOutput(const std::string& rootKey, platform::System& system,
                            std::vector<std::string>& notes) {
    // A failed load is told apart by the last error: ERROR_PATH_NOT_FOUND is taken as the group
    // being absent, and any other error adds a note. Both return the all-off default.
    auto settings = loadEmfOutputSettings(rootKey);
    if (!settings) {
        if (const DWORD error = ::GetLastError(); error != ERROR_PATH_NOT_FOUND) {
            notes.push_back(defaultsNote("EMF", "Converter\\EMF", system, error));
        }
        return {};
    }
    return *settings;
}

// Stages the job's files, keeps the user's EMF copies of the pages and finishes the job; the fault of
// the first step that fails.
std::optional<JobFault> stageJob(JobFiles& files, const Manifest& manifest, bool withPdf,
                                 const EmfOutputSettings& emf, EmfCopies& copies, const std::string& rootKey,
                                 platform::System& system, JobReport& report) {
    // pageFiles is filled only as each page's staging file is written, so copyStagedPages sees
    // only pages that were staged.
    JobDescription job{manifest.title, manifest.paper, manifest.copies, {}};
    for (size_t i = 0; i < manifest.pages.size(); ++i) {
        // The page is added to `files` before its write is attempted, so a page whose write fails
        // is still among the job's files.
        const std::string page = files.pagePath(i);
        files.add(page);
        // Pages and the PDF are written to their staging paths; finishJob gets the final names
        // through `job`.
        const std::wstring staging = platform::widen(JobFiles::stagingPath(page), CP_ACP);
        if (auto fault =
                writePageEmf(staging, manifest.pages[i], manifest.paper, manifest.title, system, emf.lines)) {
            return fault;
        }
        job.pageFiles.push_back(page);
    }
    if (withPdf) {
        // A missing input PDF is the caller's fault (kBadInput); a copy that fails after it was
        // found is kNotWritten.
        if (::GetFileAttributesW(manifest.pdf.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return JobFault{kBadInput,
                            "the job's PDF " + platform::narrow(manifest.pdf, CP_ACP) + " is missing"};
        }
        files.add(files.pdfPath());
        const std::wstring staging = platform::widen(JobFiles::stagingPath(files.pdfPath()), CP_ACP);
        // FALSE lets the copy overwrite a staging file that is already there.
        if (!::CopyFileW(manifest.pdf.c_str(), staging.c_str(), FALSE)) {
            return JobFault{kNotWritten, "cannot write the PDF file " + files.pdfPath() + ": " +
                                             errorReason(system, ::GetLastError())};
        }
        report.pdfFile = files.pdfPath();
    }
    if (emf.keepCopies) {
        // A copy that cannot be made is only a note; the job goes on to be finished.
        if (auto note = copyStagedPages(copies, job.pageFiles, system)) {
            report.notes.push_back(std::move(*note));
        }
    }
    return finishJob(files, job, rootKey, system, report.notes);
}

} // namespace

// The steps run in a fixed order: manifest, job folder, post-converter check, base name, staging,
// then handing over. Each failure before staging returns at once with its own exit code, and
// nothing is written to the spool folder before the base name is chosen.
JobReport writeJobFromManifest(const std::wstring& manifestPath, const std::string& rootKey,
                               platform::System& system) {
    std::string error;
    const auto manifest = readManifest(manifestPath, system, error);
    if (!manifest) {
        return failed(kBadInput, error);
    }
    const auto spool = findJobFolder(rootKey, loadOutputDirectory(rootKey), system, error);
    if (!spool) {
        return failed(kNotInstalled, error);
    }
    // A job nothing would print is not written: the print service keeps it until the engine is back.
    if (const std::string missing = missingPostConverter(rootKey); !missing.empty()) {
        return failed(kNotInstalled, missing);
    }
    // The base name is built from the local time and this process's id; chooseJobBaseName reports
    // through `error` when it cannot give one.
    const auto base = chooseJobBaseName(*spool, "", system.localTime(), ::GetCurrentProcessId(), error);
    if (!base) {
        return failed(kNotWritten, error);
    }
    JobReport report;
    JobFiles files(*spool, *base);
    const EmfOutputSettings emf = emfOutput(rootKey, system, report.notes);
    EmfCopies copies;
    // `copies` is filled while the job is staged, but keep() is called only after staging
    // succeeds. A job that is not written leaves no copies, as the EMF settings tests expect.
    if (const auto fault =
            stageJob(files, *manifest, pdfConverterEnabled(rootKey), emf, copies, rootKey, system, report)) {
        JobReport failure = failed(fault->exitCode, fault->error);
        // Notes gathered before the failure, such as an EMF copy that could not be made, are
        // carried into the failure report.
        failure.notes = std::move(report.notes);
        return failure;
    }
    copies.keep();
    report.jobFile = files.jobPath();
    // The page count comes from the manifest; every page was staged, or stageJob would have
    // returned a fault.
    report.pages = manifest->pages.size();
    // The report is complete before handOver gets it.
    handOver(rootKey, system, report);
    return report;
}

} // namespace drivercore
