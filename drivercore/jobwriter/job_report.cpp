// Reporting a job run: its failures in plain words and what it did.
#include "drivercore/jobwriter/job_report.h"

#include <cstdio>

#include "platform/message_box.h"
#include "platform/text.h"

namespace drivercore {

// Each CR and LF becomes a blank, and then the trailing blanks are dropped. For example,
// "a\r\nb\n" becomes "a  b". Leading blanks and the doubled blanks inside the text stay as they
// are.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The text goes through UTF-16. The ANSI code page widens it, and then it is narrowed to UTF-8.
std::string utf8OfAnsi(const std::string& ansi) {
    return platform::narrow(platform::widen(ansi, CP_ACP), CP_UTF8);
}

JobReport failed(int exitCode, std::string error) {
    JobReport report;
    report.exitCode = exitCode;
    report.error = std::move(error);
    return report;
}

std::string errorReason(platform::System& system, DWORD error) {
    // The text is flattened first, so a system text that holds nothing but line breaks or blanks
    // counts as empty and gives "error N", for example "error 5".
    const std::string text = oneLine(platform::systemErrorText(system, error, 0));
    return text.empty() ? "error " + std::to_string(error) : text;
}

void printReport(const JobReport& report, const char* program, UINT codePage) {
    const auto out = [codePage](const std::string& ansiText) {
        // Text is converted only when a code page other than CP_ACP is asked for. With CP_UTF8 it
        // goes ANSI to UTF-16 to UTF-8.
        return codePage == CP_ACP ? ansiText : platform::narrow(platform::widen(ansiText, CP_ACP), codePage);
    };
    // The files and the command are printed only when jobFile is set. A failed run prints just its
    // notes and its error.
    if (!report.jobFile.empty()) {
        std::printf("job: %s\npages: %zu\npdf: %s\n", out(report.jobFile).c_str(), report.pages,
                    report.pdfFile.empty() ? "none" : out(report.pdfFile).c_str());
        std::printf("started: %s\n", report.commandLine.empty() ? "no" : out(report.commandLine).c_str());
    }
    for (const std::string& note : report.notes) {
        std::printf("note: %s\n", out(oneLine(note)).c_str());
    }
    // stdout is flushed before anything goes to stderr, so the report lines come out ahead of the
    // error line when one reader takes both streams.
    std::fflush(stdout);
    if (!report.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, out(oneLine(report.error)).c_str());
        std::fflush(stderr);
    }
}

} // namespace drivercore
