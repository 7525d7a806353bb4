// One job from the document to the started post-converter; every failure says what and why.
#include "tools/submitter/submit.h"

#include <windows.h>

#include <optional>

#include "drivercore/jobwriter/driver_settings_read.h"
#include "drivercore/jobwriter/finish_job.h"
#include "drivercore/jobwriter/hand_over.h"
#include "drivercore/jobwriter/job_files.h"
#include "drivercore/jobwriter/manifest.h"
#include "drivercore/jobwriter/spool_folder.h"
#include "drivercore/jobwriter/whole_file.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "tools/submitter/document.h"
#include "tools/submitter/emf_page.h"
#include "tools/submitter/papers.h"
#include "tools/submitter/pdf_writer.h"

namespace submitter {

namespace {

using drivercore::errorReason;
using drivercore::failed;
using drivercore::JobFiles;

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    // CREATE_NEW never overwrites an existing file, and share mode 0 keeps others out while it is
    // written.
    const platform::ScopedFile file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // Success needs the handle, a write of every byte and a flush. The caller reads GetLastError
    // after a false result.
    return file &&
           ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && ::FlushFileBuffers(file.get());
}

std::wstring fileTitle(const std::string& path) {
    // The title is the part after the last \, / or :, so "C:\docs\a.txt" and "C:a.txt" both give
    // "a.txt".
    const size_t separator = path.find_last_of("\\/:");
    return platform::widen(separator == std::string::npos ? path : path.substr(separator + 1), CP_ACP);
}

// The document to print, or the reason it cannot be had.
std::optional<Document> loadDocument(const SubmitOptions& options, const Paper& paper,
                                     platform::System& system, std::string& error) {
    // Without a file the built-in sample is used and --name only renames it. The landscape page
    // list is not applied to the sample.
    if (options.documentFile.empty()) {
        Document document = sampleDocument(paper);
        if (!options.documentName.empty()) {
            document.name = options.documentName;
        }
        return document;
    }
    const auto bytes = drivercore::readWholeFile(platform::widen(options.documentFile, CP_ACP));
    if (!bytes) {
        error =
            "cannot read the document " + options.documentFile + ": " + errorReason(system, ::GetLastError());
        return std::nullopt;
    }
    // The document's name defaults to the file's title, and its bytes are decoded before layout.
    return layOutText(options.documentName.empty() ? fileTitle(options.documentFile) : options.documentName,
                      decodeText(*bytes), paper, options.landscapePages);
}

// Writes the job's files under their staging names and finishes the job; the fault of the first step
// that fails.
std::optional<drivercore::JobFault> writeJob(JobFiles& files, const Document& document, const Paper& paper,
                                             bool withPdf, const SubmitOptions& options,
                                             platform::System& system, SubmitReport& report) {
    // The description starts with no page files; each page is appended only after its EMF has been
    // written.
    drivercore::JobDescription job{document.name, paper, options.copies, {}};
    for (size_t i = 0; i < document.pages.size(); ++i) {
        const std::string page = files.pagePath(i);
        // Each page is registered with files before its staging file is written, so the
        // registration precedes any failure return.
        files.add(page);
        if (!writeEmfPage(platform::widen(JobFiles::stagingPath(page), CP_ACP), document, i, paper)) {
            return drivercore::JobFault{drivercore::kNotWritten, "cannot write the page file " + page + ": " +
                                                                     errorReason(system, ::GetLastError())};
        }
        job.pageFiles.push_back(page);
    }
    // The PDF is made only when asked for and is stamped with the system's local time;
    // report.pdfFile is set only after it has been written.
    if (withPdf) {
        files.add(files.pdfPath());
        if (!writeWholeFile(JobFiles::stagingPath(files.pdfPath()),
                            pdfDocument(document, paper, system.localTime()))) {
            return drivercore::JobFault{drivercore::kNotWritten, "cannot write the PDF file " +
                                                                     files.pdfPath() + ": " +
                                                                     errorReason(system, ::GetLastError())};
        }
        report.pdfFile = files.pdfPath();
    }
    // finishJob's fault, if any, becomes this function's result, and its notes go into the report.
    return drivercore::finishJob(files, job, options.registryRoot, system, report.notes);
}

} // namespace

// Checks run in this order: paper, copies, job name, document, spool folder and base name. Each
// failure returns before any job file is written.
SubmitReport submitJob(const SubmitOptions& options, platform::System& system) {
    const auto paper = findPaper(options.paper);
    if (!paper) {
        return failed(drivercore::kBadInput,
                      "unknown paper \"" + options.paper + "\"; known papers: " + paperNames());
    }
    if (options.copies < 1 || options.copies > drivercore::kMaximumCopies) {
        return failed(drivercore::kBadInput,
                      "copies must be 1 to " + std::to_string(drivercore::kMaximumCopies));
    }
    // An empty job name passes, and chooseJobBaseName is then left to pick the base.
    if (!options.jobName.empty() && !drivercore::isSafeBaseName(options.jobName)) {
        return failed(drivercore::kBadInput,
                      "a job name has 1 to 64 letters, digits, \"-\" and \"_\": " + options.jobName);
    }
    std::string error;
    const auto document = loadDocument(options, *paper, system, error);
    if (!document) {
        return failed(drivercore::kBadInput, error);
    }
    const auto spool = drivercore::findSpoolFolder(options.registryRoot, error);
    if (!spool) {
        return failed(drivercore::kNotInstalled, error);
    }
    // The base name is drawn from the spool folder, the requested name, the local time and this
    // process's id.
    const auto base = drivercore::chooseJobBaseName(*spool, options.jobName, system.localTime(),
                                                    ::GetCurrentProcessId(), error);
    if (!base) {
        return failed(drivercore::kBadInput, error);
    }
    // --pdf always writes the PDF and --no-pdf never does; otherwise drivercore's reading of the
    // PDF converter setting decides.
    const bool withPdf =
        options.pdf == SubmitOptions::Pdf::Always || (options.pdf == SubmitOptions::Pdf::AsConfigured &&
                                                      drivercore::pdfConverterEnabled(options.registryRoot));
    SubmitReport report;
    JobFiles files(*spool, *base);
    if (const auto fault = writeJob(files, *document, *paper, withPdf, options, system, report)) {
        // The failure report keeps the notes gathered before the fault.
        SubmitReport failure = failed(fault->exitCode, fault->error);
        failure.notes = std::move(report.notes);
        return failure;
    }
    report.jobFile = files.jobPath();
    report.pages = document->pages.size();
    // handOver runs only after the job has been written and the report filled with its job file
    // and page count.
    drivercore::handOver(options.registryRoot, system, report);
    return report;
}

} // namespace submitter
