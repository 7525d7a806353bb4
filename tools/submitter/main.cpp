// tnd-submit.exe: submits a document to Tandora as its virtual printer would, for demos, tests and
// trying a set-up without the printer driver. Prints what it did; exit codes as in submit.h.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/win32/win32_platform.h"
#include "tools/submitter/submit.h"

namespace {

// It is printed to standard error whenever parse rejects the command line.
constexpr char kUsage[] =
    "usage: tnd-submit [--file TEXTFILE] [--name NAME] [--paper PAPER] [--copies N]\n"
    "                  [--landscape PAGE[,PAGE...]] [--pdf | --no-pdf] [--job-name BASE]\n"
    "                  [--registry-root KEY]\n"
    "Without --file the built-in sample (three pages, the second landscape) is submitted.\n"
    "The PDF follows the driver's PDF converter setting unless --pdf or --no-pdf is given.\n";

std::optional<int> number(const std::wstring& text) {
    // Only 1 to 9 decimal digits pass, so std::stoi cannot overflow (999999999 at most) and no
    // sign is taken. "0" passes here, and each caller checks the range.
    if (text.empty() || text.size() > 9 || text.find_first_not_of(L"0123456789") != std::wstring::npos) {
        return std::nullopt;
    }
    return std::stoi(text);
}

std::optional<std::set<int>> pageList(const std::wstring& text) {
    std::set<int> pages;
    size_t start = 0;
    // The loop runs with start equal to the size, so an empty field is parsed and rejected: "2,"
    // and "" fail, while "2,4" gives {2, 4}. A repeated page collapses in the set.
    while (start <= text.size()) {
        const size_t comma = text.find(L',', start);
        const auto page =
            number(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (!page || *page < 1) {
            return std::nullopt;
        }
        pages.insert(*page);
        if (comma == std::wstring::npos) {
            break;
        }
        start = comma + 1;
    }
    return pages;
}

// The options, or nothing after a message about the command line.
std::optional<submitter::SubmitOptions> parse(const std::vector<std::wstring>& arguments) {
    submitter::SubmitOptions options;
    // Options are read left to right, and a later one overrides an earlier one. Only --pdf and
    // --no-pdf stand alone; every other option takes the next argument as its value, even one that
    // begins with "--".
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& option = arguments[i];
        if (option == L"--pdf") {
            options.pdf = submitter::SubmitOptions::Pdf::Always;
            continue;
        }
        if (option == L"--no-pdf") {
            options.pdf = submitter::SubmitOptions::Pdf::Never;
            continue;
        }
        // An option that needs a value but ends the command line is rejected.
        if (i + 1 >= arguments.size()) {
            return std::nullopt;
        }
        const std::wstring& value = arguments[++i];
        // Values kept as narrow strings are converted to the ANSI code page, while --name keeps
        // the wide text.
        const std::string ansiValue = platform::narrow(value, CP_ACP);
        if (option == L"--file") {
            options.documentFile = ansiValue;
        } else if (option == L"--name") {
            options.documentName = value;
        } else if (option == L"--paper") {
            options.paper = ansiValue;
        } else if (option == L"--copies") {
            const auto copies = number(value);
            if (!copies) {
                return std::nullopt;
            }
            options.copies = *copies;
        } else if (option == L"--landscape") {
            const auto pages = pageList(value);
            if (!pages) {
                return std::nullopt;
            }
            options.landscapePages = *pages;
        } else if (option == L"--job-name") {
            options.jobName = ansiValue;
        } else if (option == L"--registry-root") {
            options.registryRoot = ansiValue;
        } else {
            // An unknown option rejects the whole command line.
            return std::nullopt;
        }
    }
    return options;
}

int run() {
    int count = 0;
    // The command line is split from GetCommandLineW rather than taken from main's arguments, so
    // the values arrive as UTF-16.
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (argv == nullptr) {
        return drivercore::kBadInput;
    }
    // argv[0], the program itself, is skipped, and the strings are copied before LocalFree
    // releases the array.
    const std::vector<std::wstring> arguments(argv + 1, argv + count);
    ::LocalFree(argv);
    const auto options = parse(arguments);
    if (!options) {
        std::fputs(kUsage, stderr);
        return drivercore::kBadInput;
    }
    platform::win32::Win32Platform platform;
    // submitJob borrows platform.system, so platform has to live until the report comes back.
    const submitter::SubmitReport report = submitter::submitJob(*options, platform.system);
    // The report is printed on success and failure alike, and the exit code comes from it.
    drivercore::printReport(report, "tnd-submit");
    return report.exitCode;
}

} // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tnd-submit: %s\n", error.what());
        return drivercore::kNotWritten;
    }
}
