// One job submitted as the virtual printer's core submits it: pages as EMF files, the PDF when the
// PDF converter is on, the job description file, then the post-converter started for it.
#pragma once

#include <set>
#include <string>

#include "platform/system.h"
#include "settings/settings_keys.h"

namespace submitter {

// Exit codes of the submitter.
enum ExitCode : int {
    kSubmitted = 0,
    kBadInput = 2,     // unusable command line, document, paper, copies or job name
    kNotInstalled = 3, // no installation directory or no spool folder
    kNotWritten = 4,   // a file of the job could not be written; nothing of it is left behind
    kNotStarted = 5,   // the job is complete and waits, but the post-converter was not started
};

struct SubmitOptions {
    std::string documentFile;  // a text file; empty for the built-in sample
    std::wstring documentName; // empty: the file's name, or the sample's
    std::string paper = "A4";
    int copies = 1;
    std::set<int> landscapePages; // of a text file, numbered from 1
    enum class Pdf { AsConfigured, Always, Never } pdf = Pdf::AsConfigured;
    std::string registryRoot = settings::kInstallationKey; // under HKLM and HKCU
    std::string jobName;                                   // base name of the job's files; empty: made up
};

struct SubmitReport {
    int exitCode = kSubmitted;
    std::string error;   // why the job was not submitted or not started
    std::string note;    // what else the user should know
    std::string jobFile; // the job description file, once the job is complete
    size_t pages = 0;
    std::string pdfFile;     // empty without a PDF
    std::string commandLine; // the post-converter's, when it was started
};

[[nodiscard]] SubmitReport submitJob(const SubmitOptions& options, platform::System& system);

} // namespace submitter
