// A job submitted to the installed product with the built tnd-submit.exe, as the virtual printer
// would submit it, and followed through the engine it started to that engine's end. Every message
// box of either program is recorded and dismissed on the way, so that a test sees it and never hangs.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "testing/automation.h"
#include "testing/program.h"

namespace testing_support {

struct SubmittedJob {
    DWORD submitterExitCode = STILL_ACTIVE;
    std::string submitterOutput;
    bool engineStarted = false; // a post-converter process of the submitter was found
    bool engineEnded = false;   // ... and ended within the limit (it is killed otherwise)
    DWORD engineExitCode = STILL_ACTIVE;
    std::string engineProgram; // the full path of the program the submitter started
    std::vector<automation::MessageBoxInfo> boxes;
};

// A job whose submitter has ended while the engine it started still runs (an interactive hand-off).
struct StartedJob {
    DWORD submitterExitCode = STILL_ACTIVE;
    std::string submitterOutput;
    std::vector<automation::MessageBoxInfo> submitterBoxes;
    std::string engineProgram;                   // the full path of the program the submitter started
    std::unique_ptr<automation::Program> engine; // null when no such process was found
};

// tnd-submit.exe with these arguments (beside the test program), awaited; the engine is taken on.
[[nodiscard]] StartedJob startJob(const std::string& arguments,
                                  std::chrono::milliseconds limit = std::chrono::seconds(60));

// tnd-submit.exe with these arguments (beside the test program), then the process it started.
[[nodiscard]] SubmittedJob submitJob(const std::string& arguments,
                                     std::chrono::milliseconds limit = std::chrono::seconds(120));

// Describes an unclean submission for a test's failure: exit codes, output and every box.
[[nodiscard]] std::string describeRun(const SubmittedJob& job);

// True when the submitter and the engine ended with 0 and no message box appeared.
[[nodiscard]] bool cleanRun(const SubmittedJob& job);

} // namespace testing_support
