// What one run of the driver core's job writing reports: the exit code, the job's files, the started
// command line, and why a job was refused or not started; shown the same way by every program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/system.h"

namespace drivercore {

// Exit codes of the programs that write a job (the job writer and the submitter).
enum ExitCode : int {
    kSubmitted = 0,
    kBadInput = 2,     // unusable input: document, manifest, page files, paper, copies or job name
    kNotInstalled = 3, // no installation directory or no spool folder
    kNotWritten = 4,   // a file of the job could not be written; nothing of it is left behind
    kNotStarted = 5,   // the job is complete and waits, but the post-converter was not started
    kDiscarded = 6,    // the job was removed from the spool folder (by the user or a hook) before it was
                       // complete; nothing of it is left
};

struct JobReport {
    int exitCode = kSubmitted;
    std::string error;              // why the job was not written or not started
    std::vector<std::string> notes; // what else the user should know, one line each
    std::string jobFile;            // the job description file, once the job is complete
    size_t pages = 0;
    std::string pdfFile;     // empty without a PDF
    std::string commandLine; // the post-converter's, when it was started
};

// Why a step of writing a job failed, and the exit code that says whose fault it is.
struct JobFault {
    int exitCode;
    std::string error;
};

[[nodiscard]] JobReport failed(int exitCode, std::string error);

// A message on one line, without trailing blanks: a user reads it in a log or a print queue's state.
[[nodiscard]] std::string oneLine(std::string text);

// An ANSI text of the reports in UTF-8, for a reader on Linux.
[[nodiscard]] std::string utf8OfAnsi(const std::string& ansi);

// The system's text for an error code on one line, or "error N" when the system has none.
[[nodiscard]] std::string errorReason(platform::System& system, DWORD error);

// The job's files and the started command on stdout, then each note as a line "note: TEXT"; the error
// as one line "<program>: <error>" on
// stderr. The report's texts are ANSI; `codePage` CP_UTF8 writes them in UTF-8 instead, for a reader
// on Linux.
void printReport(const JobReport& report, const char* program, UINT codePage = CP_ACP);

} // namespace drivercore
