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

} // namespace drivercore
