// The application hooks of the driver settings (pre-processor, pre-converter, post-converter): each
// receives one path the way its transfer mode says (command line, WM_COPYDATA, named pipe).
#pragma once

#include <string>

#include "platform/system.h"

namespace drivercore {

enum class HookStage { Preprocessor, Preconverter, Postconverter };

struct HookOutcome {
    enum class Result {
        Off,       // the hook is switched off: nothing was done
        Delivered, // the application got the path (started, or the message or pipe write went through)
        Failed,    // the hook is on but the application did not get the path; `note` says why
    };
    Result result = Result::Off;
    std::string note;        // one line for the job's state; empty when there is nothing to say
    std::string commandLine; // the started command line, when one was started with the path
};

// Runs the hook of `stage` from the driver settings of this process's user under `rootKey` with `path`.
// Pre-processor and pre-converter in command line mode are waited for (their "Timeout", or a default);
// the post-converter is not. Every note is a whole sentence for the job's state, what became of the job
// included ("the job went on ..." for the pre hooks, "the job waits in the spool folder" for the
// post-converter). A pre hook whose group is in neither hive is off without a note; one whose group
// cannot be read is off with a note; a post-converter whose group cannot be read has failed.
[[nodiscard]] HookOutcome runHook(HookStage stage, const std::string& rootKey, const std::wstring& path,
                                  platform::System& system);

} // namespace drivercore
