// Starting the post-converter as the driver settings say.
#include "drivercore/jobwriter/hand_over.h"

#include <windows.h>

#include "drivercore/jobwriter/driver_settings_read.h"
#include "drivercore/jobwriter/post_converter.h"
#include "platform/text.h"

namespace drivercore {

void handOver(const std::string& rootKey, platform::System& system, JobReport& report) {
    const auto postConverter = loadPostConverterSettings(rootKey);
    const std::string waits = "; the job waits in the spool folder";
    if (!postConverter) {
        report.exitCode = kNotStarted;
        report.error = "the post-converter settings (" + rootKey +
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
                "cannot start the post-converter " + program + ": " + errorReason(system, error) + waits;
        } else {
            report.commandLine = postConverterCommandLine(program, report.jobFile);
        }
    }
}

std::string missingPostConverter(const std::string& rootKey) {
    const auto postConverter = loadPostConverterSettings(rootKey);
    if (!postConverter || postConverter->enabled == 0 || postConverter->transferMode != 0 ||
        postConverter->expandedExecutable.empty()) {
        return {};
    }
    const DWORD attributes = ::GetFileAttributesW(postConverter->expandedExecutable.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return {};
    }
    return "the post-converter " + platform::narrow(postConverter->expandedExecutable, CP_UTF8) +
           " does not exist";
}

} // namespace drivercore
