// TndJobWriter.exe: turns one job converted by the CUPS backend (its manifest) into the spool files of
// the job and starts the post-converter, as the user who printed, with that user's driver settings.
// Reports on stdout; a failure is one line on stderr; exit codes as in job_report.h.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "drivercore/jobwriter/job_report.h"
#include "drivercore/jobwriter/write_job.h"
#include "platform/win32/win32_platform.h"
#include "settings/settings_keys.h"

namespace {

constexpr char kProgram[] = "TndJobWriter";

int run() {
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const std::wstring manifest = argv != nullptr && count == 2 ? argv[1] : L"";
    ::LocalFree(argv);
    if (count != 2 || manifest.empty()) {
        std::fprintf(stderr, "%s: give the job's manifest file as the one argument: TndJobWriter MANIFEST\n",
                     kProgram);
        return drivercore::kBadInput;
    }
    platform::win32::Win32Platform platform;
    const drivercore::JobReport report =
        drivercore::writeJobFromManifest(manifest, settings::kInstallationKey, platform.system);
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
