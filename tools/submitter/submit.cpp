// One job from the document to the started post-converter; every failure says what and why.
#include "tools/submitter/submit.h"

#include <windows.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/locations.h"
#include "tools/submitter/document.h"
#include "tools/submitter/driver_settings_read.h"
#include "tools/submitter/emf_page.h"
#include "tools/submitter/job_description_writer.h"
#include "tools/submitter/job_files.h"
#include "tools/submitter/papers.h"
#include "tools/submitter/pdf_writer.h"
#include "tools/submitter/post_converter.h"

namespace submitter {

namespace {

constexpr int kMaximumCopies = 9999;

std::string reason(platform::System& system, DWORD error) {
    std::string text = platform::systemErrorText(system, error, 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text.empty() ? "error " + std::to_string(error) : text;
}

SubmitReport failed(int exitCode, std::string error) {
    SubmitReport report;
    report.exitCode = exitCode;
    report.error = std::move(error);
    return report;
}

bool isFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The whole file, or nothing with the last error set.
std::optional<std::string> readWholeFile(const std::string& path) {
    const platform::ScopedFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    if (isFolder(path)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    const platform::ScopedFile file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file &&
           ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && ::FlushFileBuffers(file.get());
}

std::wstring fileTitle(const std::string& path) {
    const size_t separator = path.find_last_of("\\/:");
    return platform::widen(separator == std::string::npos ? path : path.substr(separator + 1), CP_ACP);
}

// The document to print, or the reason it cannot be had.
std::optional<Document> loadDocument(const SubmitOptions& options, const Paper& paper,
                                     platform::System& system, std::string& error) {
    if (options.documentFile.empty()) {
        Document document = sampleDocument(paper);
        if (!options.documentName.empty()) {
            document.name = options.documentName;
        }
        return document;
    }
    const auto bytes = readWholeFile(options.documentFile);
    if (!bytes) {
        error = "cannot read the document " + options.documentFile + ": " + reason(system, ::GetLastError());
        return std::nullopt;
    }
    return layOutText(options.documentName.empty() ? fileTitle(options.documentFile) : options.documentName,
                      decodeText(*bytes), paper, options.landscapePages);
}

// The base name of the job's files, or the reason there is none.
std::optional<std::string> jobBaseName(const SubmitOptions& options, const std::string& spool,
                                       platform::System& system, std::string& error) {
    if (!options.jobName.empty()) {
        if (jobNameTaken(spool, options.jobName)) {
            error = "a job named " + options.jobName + " is in the spool folder " + spool + " already";
            return std::nullopt;
        }
        return options.jobName;
    }
    const std::string base = newJobBaseName(system.localTime(), ::GetCurrentProcessId());
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (!jobNameTaken(spool, candidate)) {
            return candidate;
        }
    }
    error = "no free job name in the spool folder " + spool;
    return std::nullopt;
}

// Writes the job's files under their staging names; the reason when one cannot be written.
std::optional<std::string> writeJob(JobFiles& files, const Document& document, const Paper& paper,
                                    bool withPdf, const SubmitOptions& options, platform::System& system,
                                    SubmitReport& report) {
    JobDescription job{document.name, paper, options.copies, {}};
    for (size_t i = 0; i < document.pages.size(); ++i) {
        const std::string page = files.pagePath(i);
        files.add(page);
        if (!writeEmfPage(platform::widen(JobFiles::stagingPath(page), CP_ACP), document, i, paper)) {
            return "cannot write the page file " + page + ": " + reason(system, ::GetLastError());
        }
        job.pageFiles.push_back(page);
    }
    if (withPdf) {
        files.add(files.pdfPath());
        if (!writeWholeFile(JobFiles::stagingPath(files.pdfPath()),
                            pdfDocument(document, paper, system.localTime()))) {
            return "cannot write the PDF file " + files.pdfPath() + ": " + reason(system, ::GetLastError());
        }
        report.pdfFile = files.pdfPath();
    }
    files.add(files.jobPath());
    if (!writeJobDescription(JobFiles::stagingPath(files.jobPath()), job)) {
        return "cannot write the job description file " + files.jobPath() + ": " +
               reason(system, ::GetLastError());
    }
    if (const DWORD error = files.commit(); error != ERROR_SUCCESS) {
        return "cannot give the job's files their names in " + files.jobPath() + ": " + reason(system, error);
    }
    return std::nullopt;
}

// Starts the post-converter as the driver settings say, or says why not.
void startForJob(const SubmitOptions& options, platform::System& system, SubmitReport& report) {
    const auto postConverter = loadPostConverterSettings(options.registryRoot);
    const std::string waits = "; the job waits in the spool folder";
    if (!postConverter) {
        report.exitCode = kNotStarted;
        report.error = "the post-converter settings (" + options.registryRoot +
                       "\\Application\\Postconverter) cannot be read" + waits;
    } else if (postConverter->enabled == 0) {
        report.note = "the post-converter is off" + waits;
    } else if (postConverter->transferMode != 0) {
        report.exitCode = kNotStarted;
        report.error = "the post-converter's transfer mode " + std::to_string(postConverter->transferMode) +
                       " is not the command line (0)" + waits;
    } else if (postConverter->expandedExecutable.empty()) {
        report.exitCode = kNotStarted;
        report.error = "the post-converter has no Executable File" + waits;
    } else {
        const std::string program = platform::narrow(postConverter->expandedExecutable, CP_ACP);
        if (const DWORD error = startPostConverter(system, program, report.jobFile); error != ERROR_SUCCESS) {
            report.exitCode = kNotStarted;
            report.error =
                "cannot start the post-converter " + program + ": " + reason(system, error) + waits;
        } else {
            report.commandLine = postConverterCommandLine(program, report.jobFile);
        }
    }
}

} // namespace

SubmitReport submitJob(const SubmitOptions& options, platform::System& system) {
    const auto paper = findPaper(options.paper);
    if (!paper) {
        return failed(kBadInput, "unknown paper \"" + options.paper + "\"; known papers: " + paperNames());
    }
    if (options.copies < 1 || options.copies > kMaximumCopies) {
        return failed(kBadInput, "copies must be 1 to " + std::to_string(kMaximumCopies));
    }
    if (!options.jobName.empty() && !isSafeBaseName(options.jobName)) {
        return failed(kBadInput,
                      "a job name has 1 to 64 letters, digits, \"-\" and \"_\": " + options.jobName);
    }
    std::string error;
    const auto document = loadDocument(options, *paper, system, error);
    if (!document) {
        return failed(kBadInput, error);
    }
    const std::string installation = settings::installationDirectory(options.registryRoot.c_str());
    if (installation.empty()) {
        return failed(kNotInstalled, "Tandora is not installed: HKEY_LOCAL_MACHINE\\" + options.registryRoot +
                                         " has no \"" + settings::kInstallationValue + "\"");
    }
    const std::string spool = settings::spoolFolder(installation);
    if (!isFolder(spool)) {
        return failed(kNotInstalled, "the spool folder " + spool + " does not exist");
    }
    const auto base = jobBaseName(options, spool, system, error);
    if (!base) {
        return failed(kBadInput, error);
    }
    const bool withPdf =
        options.pdf == SubmitOptions::Pdf::Always ||
        (options.pdf == SubmitOptions::Pdf::AsConfigured && pdfConverterEnabled(options.registryRoot));
    SubmitReport report;
    JobFiles files(spool, *base);
    if (const auto writeError = writeJob(files, *document, *paper, withPdf, options, system, report)) {
        return failed(kNotWritten, *writeError);
    }
    report.jobFile = files.jobPath();
    report.pages = document->pages.size();
    startForJob(options, system, report);
    return report;
}

} // namespace submitter
