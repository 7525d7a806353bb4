// TndJobWriter.exe: turns one job converted by the CUPS backend (its manifest) into the spool files of
// the job and starts the post-converter, as the user who printed, with that user's driver settings;
// with --prepare, before the conversion, writes the settings file the conversion follows and runs the
// pre-processor. Reports on stdout; a failure is one line on stderr; exit codes as in job_report.h.
#include <windows.h>
#include <shellapi.h>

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

int prepare(const std::wstring& document, const std::wstring& settingsFile) {
    if (document.empty() || settingsFile.empty()) {
        std::fprintf(stderr,
                     "%s: give the job's document and the settings file to write: "
                     "TndJobWriter --prepare DOCUMENT SETTINGS\n",
                     kProgram);
        return drivercore::kBadInput;
    }
    platform::win32::Win32Platform platform;
    const drivercore::PrepareReport report =
        drivercore::prepareJob(document, settingsFile, settings::kInstallationKey, platform.system);
    drivercore::printPrepareReport(report, kProgram);
    return report.exitCode;
}

int run() {
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; argv != nullptr && i < count; ++i) {
        arguments.emplace_back(argv[i]);
    }
    ::LocalFree(argv);
    if (!arguments.empty() && arguments[0] == kPrepare) {
        return arguments.size() == 3 ? prepare(arguments[1], arguments[2]) : prepare(L"", L"");
    }
    const std::wstring manifest = arguments.size() == 1 ? arguments[0] : L"";
    if (manifest.empty()) {
        std::fprintf(stderr,
                     "%s: give the job's manifest file as the one argument: TndJobWriter MANIFEST "
                     "(or TndJobWriter --prepare DOCUMENT SETTINGS)\n",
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
