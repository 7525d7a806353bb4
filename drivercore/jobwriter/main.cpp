// TndJobWriter.exe: turns one job converted by the CUPS backend (its manifest) into the spool files of
// the job and starts the post-converter, as the user who printed, with that user's driver settings;
// with --prepare, before the conversion, writes the settings file the conversion follows and runs the
// pre-processor. Reports on stdout; a failure is one line on stderr; exit codes as in job_report.h.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "drivercore/jobwriter/job_report.h"
#include "drivercore/jobwriter/prepare_job.h"
#include "drivercore/jobwriter/write_job.h"
#include "platform/win32/win32_platform.h"
#include "settings/settings_keys.h"

namespace {

constexpr char kProgram[] = "TndJobWriter";

constexpr wchar_t kPrepare[] = L"--prepare";

constexpr char kPrepareUsage[] =
    "give the job's document and the settings file to write: TndJobWriter --prepare DOCUMENT SETTINGS";
constexpr char kManifestUsage[] = "give the job's manifest file as the one argument: TndJobWriter MANIFEST "
                                  "(or TndJobWriter --prepare DOCUMENT SETTINGS)";

int refuse(const char* usage) {
    std::fprintf(stderr, "%s: %s\n", kProgram, usage);
    return drivercore::kBadInput;
}

std::vector<std::wstring> commandArguments() {
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; argv != nullptr && i < count; ++i) {
        arguments.emplace_back(argv[i]);
    }
    ::LocalFree(argv);
    return arguments;
}

int run() {
    const std::vector<std::wstring> arguments = commandArguments();
    const bool prepare = !arguments.empty() && arguments[0] == kPrepare;
    // --prepare DOCUMENT SETTINGS, or MANIFEST; none of them empty.
    if (arguments.size() != (prepare ? 3u : 1u) ||
        std::any_of(arguments.begin() + (prepare ? 1 : 0), arguments.end(),
                    [](const auto& a) { return a.empty(); })) {
        return refuse(prepare ? kPrepareUsage : kManifestUsage);
    }
    platform::win32::Win32Platform platform;
    if (prepare) {
        const drivercore::PrepareReport report =
            drivercore::prepareJob(arguments[1], arguments[2], settings::kInstallationKey, platform.system);
        drivercore::printPrepareReport(report, kProgram);
        return report.exitCode;
    }
    const drivercore::JobReport report =
        drivercore::writeJobFromManifest(arguments[0], settings::kInstallationKey, platform.system);
    // The reader is the CUPS backend, a Linux program.
    drivercore::printReport(report, kProgram, CP_UTF8);
    return report.exitCode;
}

} // namespace

int main() {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: not enough memory for the job\n", kProgram);
        return drivercore::kNotWritten;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
        return drivercore::kNotWritten;
    }
}
