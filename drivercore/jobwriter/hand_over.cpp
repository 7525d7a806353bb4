// Handing the job to the post-converter as the driver settings say.
#include "drivercore/jobwriter/hand_over.h"

#include <windows.h>

#include "drivercore/jobwriter/driver_settings_read.h"
#include "drivercore/jobwriter/hooks.h"
#include "platform/text.h"

namespace drivercore {

// Runs the post-converter hook with the job description file's path widened from the ANSI code
// page, then copies its outcome into the report. A failed hook's note becomes the report's error,
// and that note already ends with "the job waits in the spool folder".
void handOver(const std::string& rootKey, platform::System& system, JobReport& report) {
    const HookOutcome outcome =
        runHook(HookStage::Postconverter, rootKey, platform::widen(report.jobFile, CP_ACP), system);
    switch (outcome.result) {
    case HookOutcome::Result::Off:
        report.notes.push_back("the post-converter is off; the job waits in the spool folder");
        break;
    case HookOutcome::Result::Failed:
        report.exitCode = kNotStarted;
        report.error = outcome.note;
        break;
    case HookOutcome::Result::Delivered:
        // Only the command line mode fills commandLine; after a WM_COPYDATA or pipe delivery this
        // copies an empty string.
        report.commandLine = outcome.commandLine;
        if (!outcome.note.empty()) {
            report.notes.push_back(outcome.note);
        }
        break;
    }
}

// The program is checked only for an enabled post-converter in transfer mode 0 with a non-empty
// expanded path; every other case returns empty and leaves the report to handOver.
std::string missingPostConverter(const std::string& rootKey) {
    const auto postConverter = loadPostConverterSettings(rootKey);
    if (!postConverter || postConverter->enabled == 0 || postConverter->transferMode != 0 ||
        postConverter->expandedExecutable.empty()) {
        return {};
    }
    const DWORD attributes = ::GetFileAttributesW(postConverter->expandedExecutable.c_str());
    // Any failure to read the attributes, not only a missing file, counts as absent, and so does a
    // directory at that path.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return {};
    }
    // The path is converted to UTF-8 here, so characters the ANSI code page lacks still show in
    // the message.
    return "the post-converter " + platform::narrow(postConverter->expandedExecutable, CP_UTF8) +
           " does not exist";
}

} // namespace drivercore
